// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

// Decodes JPEG data with libjpeg. A null image when the data is not a JPEG
// picture or is damaged in any way (cut off included).
QImage DecodeJpeg(const QByteArray& data);

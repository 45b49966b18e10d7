// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>
#include <vector>

// The window as it draws itself at a pixel ratio, on black, the way the
// screenshot and repaint tests look at it.
inline QImage RenderedAt(QWidget& window, qreal ratio)
{
    QImage image((QSizeF(window.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    window.render(&image);
    return image;
}

// The windows on a plain desktop, each where it stands (later ones on top),
// with a margin of desktop around them.
inline QImage DesktopImage(const std::vector<QWidget*>& windows, int ratio)
{
    QRect all;
    for (QWidget* window : windows)
        all = all.united(window->frameGeometry());
    all.adjust(-24, -24, 24, 24);
    QImage desk(all.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    desk.setDevicePixelRatio(ratio);
    QPainter painter(&desk);
    QLinearGradient wallpaper(0, 0, 0, all.height());
    wallpaper.setColorAt(0, QColor(0x5b, 0x6d, 0x84));
    wallpaper.setColorAt(1, QColor(0x2c, 0x35, 0x42));
    painter.fillRect(QRect(QPoint(0, 0), all.size()), wallpaper);
    for (QWidget* window : windows)
        painter.drawImage(window->frameGeometry().topLeft() - all.topLeft(), RenderedAt(*window, ratio));
    return desk;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// In-memory list and tag windows: a real (hidden) widget for show and close,
// reporting them as the program's windows do, with fake controls the tests
// read and script.

#include "playback/IListWindow.h"
#include "playback/ITagWindow.h"
#include "tests/support/Fakes.h"

#include <QWidget>

namespace fake {

// Reports being shown and being closed or hidden, as ui/SkinnedWindow does.
class ReportingWidget : public QWidget {
    Q_OBJECT
signals:
    void Shown(bool spontaneous);
    void Hidden();

protected:
    bool event(QEvent* event) override;
};

} // namespace fake

class FakeListWindow : public IListWindow {
public:
    QWidget* Handle() override { return &widget; }
    ListViewControl& lv() override { return list; }
    fake::ReportingWidget widget;
    fake::ListView list;
};

class FakeTagWindow : public ITagWindow {
public:
    QWidget* Handle() override { return &widget; }
    TagControls& Controls() override { return controls; }
    void Close() override { widget.close(); }
    fake::ReportingWidget widget;
    fake::TextField title, artist, album, comment;
    fake::Combo genre;
    TagControls controls{title, artist, album, comment, genre};
};

#pragma once

#include <QWidget>

// fm_list, fm_id3 and fm_dir: created at start and shown on command; their
// controls arrive with the list, tag and directory logic.

class ListWindow : public QWidget {
    Q_OBJECT
public:
    explicit ListWindow(QWidget* parent = nullptr);
    static constexpr QSize kClientSize{515, 194};
};

class TagWindow : public QWidget {
    Q_OBJECT
public:
    explicit TagWindow(QWidget* parent = nullptr);
    static constexpr QSize kClientSize{259, 275};
};

class DirWindow : public QWidget {
    Q_OBJECT
public:
    explicit DirWindow(QWidget* parent = nullptr);
};

#pragma once

#include <QWidget>

// fm_list and fm_id3: created at start and shown on command; their
// controls arrive with the list and tag logic.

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

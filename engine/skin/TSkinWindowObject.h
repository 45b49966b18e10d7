// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ISkin.h"
#include "engine/skin/TSkinObject.h"

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

// The object that stands for a skinned window: its name is the window
// definition's, its children are the definition's objects, its bounds are the
// window's client rectangle. GUI thread only.
class TSkinWindowObject : public ISkinObject, public SkinControlView, public SkinStatusView {
public:
    TSkinWindowObject(QString name, QWidget* window, std::vector<std::shared_ptr<TSkinObject>> children);

    QString Name() const override { return m_name; }
    SkinObjectRef FindChild(const QString& name) const override;

    SkinRect GetBounds() const override;
    void SetBounds(const SkinRect& bounds) override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    void Redraw() override;
    void SetStatusText(const QString& text) override;

    // Drawing order, bottom first.
    const std::vector<std::shared_ptr<TSkinObject>>& Children() const { return m_children; }
    // The topmost visible object under a point, or null.
    std::shared_ptr<TSkinObject> ObjectAt(const QPoint& point) const;

private:
    QString m_name;
    QPointer<QWidget> m_window;
    std::vector<std::shared_ptr<TSkinObject>> m_children;
    std::map<QString, std::shared_ptr<TSkinObject>> m_byName;
};

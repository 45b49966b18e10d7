// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/skin/TNCTAmpBar2.h"

#include "engine/skin/SkinAccessible.h"

#include <QAccessible>
#include <QPainter>
#include <cmath>
#include <utility>

TNCTAmpBar2::TNCTAmpBar2(QWidget* parent) : TNCTAmpBar2(Style(), parent) {}

TNCTAmpBar2::TNCTAmpBar2(const Style& style, QWidget* parent) : QWidget(parent)
{
    // The bar paints every pixel itself, so the skin below never has to.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    SetStyle(style);
    SkinAccessible::Install();
    m_announceQuiet.setSingleShot(true);
    // Never early: "at most every" is a promise.
    m_announceQuiet.setTimerType(Qt::PreciseTimer);
    m_announceQuiet.setInterval(SkinAccessible::kLevelAnnounceMs);
    connect(&m_announceQuiet, &QTimer::timeout, this, [this] {
        if (std::exchange(m_announceOwed, false))
            AnnounceValue();
    });
}

void TNCTAmpBar2::SetStyle(const Style& style)
{
    m_style = style;
    if (m_style.maximum <= m_style.minimum)
        m_style.maximum = m_style.minimum + 1;
    m_style.segment = std::max(1, m_style.segment);
    m_style.gap = std::max(0, m_style.gap);
    m_drawnWidth = -1;
    update();
}

int TNCTAmpBar2::LitWidth() const
{
    const double range = double(m_style.maximum) - m_style.minimum;
    const double fraction = std::clamp((double(m_value) - m_style.minimum) / range, 0.0, 1.0);
    return int(std::lround(fraction * width()));
}

void TNCTAmpBar2::SetValue(int value)
{
    const bool changed = value != m_value;
    m_value = value;
    if (LitWidth() != m_drawnWidth)
        update();
    if (changed && SkinAccessible::IsListening())
        AnnounceValue();
}

void TNCTAmpBar2::AnnounceValue()
{
    if (m_announceQuiet.isActive()) {
        m_announceOwed = true;
        return;
    }
    QAccessibleValueChangeEvent event(this, std::clamp(m_value, m_style.minimum, m_style.maximum));
    SkinAccessible::Announce(event);
    m_announceQuiet.start();
}

void TNCTAmpBar2::resizeEvent(QResizeEvent* event)
{
    m_drawnWidth = -1;
    QWidget::resizeEvent(event);
}

void TNCTAmpBar2::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_style.track);
    const int lit = LitWidth();
    m_drawnWidth = lit;
    const int w = width();
    const int h = height();
    const int step = m_style.segment + m_style.gap;
    // Unlit segments glow faintly, as the cells of a real LED meter do.
    const auto dim = [this](const QColor& colour) {
        const QColor& t = m_style.track;
        const double k = 0.2;
        return QColor::fromRgbF(float(t.redF() + (colour.redF() - t.redF()) * k),
                                float(t.greenF() + (colour.greenF() - t.greenF()) * k),
                                float(t.blueF() + (colour.blueF() - t.blueF()) * k));
    };
    for (int x = 0; x < w; x += step) {
        const double at = double(x) / std::max(1, w);
        const QColor colour = at >= m_style.highFrom ? m_style.high : at >= m_style.midFrom ? m_style.mid : m_style.low;
        painter.fillRect(QRect(x, 0, std::min(m_style.segment, w - x), h), x < lit ? colour : dim(colour));
    }
}

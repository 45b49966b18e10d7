// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/skin/TNCTAmpBar2.h"

#include "engine/skin/SkinAccessible.h"

#include <QAccessible>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <utility>

namespace {

// The default clock reads std::chrono::steady_clock, which never jumps backwards, so a change of
// the wall clock cannot stretch or cut the peak hold.
qint64 SteadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// `colour` seen through the track: k = 0 is the track, 1 the colour.
QColor Towards(const QColor& track, const QColor& colour, float k)
{
    // Mixes each channel in a straight line between track and colour, with alpha left at full. For
    // example, with k = 0.2, a track red of 0x12 (about 0.07) and a colour red of 1.0, the result
    // is 0.07 + 0.93 × 0.2 ≈ 0.26.
    return QColor::fromRgbF(track.redF() + (colour.redF() - track.redF()) * k,
                            track.greenF() + (colour.greenF() - track.greenF()) * k,
                            track.blueF() + (colour.blueF() - track.blueF()) * k);
}

} // namespace

TNCTAmpBar2::TNCTAmpBar2(QWidget* parent) : TNCTAmpBar2(Style(), parent) {}

TNCTAmpBar2::TNCTAmpBar2(const Style& style, QWidget* parent)
    : QWidget(parent), m_clock(SteadyMilliseconds), m_hold(style.holdMs)
{
    // The bar paints every pixel itself, so the skin below never has to.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse events pass through to the widget beneath, so the bar never takes a click meant for
    // the skin.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // SetStyle clamps the style and hands the hold its clamped holdMs, replacing the unclamped
    // value m_hold was built with just above.
    SetStyle(style);
    SkinAccessible::Install();
    m_holdFall.setSingleShot(true);
    // Fires when the held peak may have fallen. It repaints only if the mark moved, and rearms
    // itself for whatever hold time is still left, so the mark falls even when no new level
    // arrives.
    connect(&m_holdFall, &QTimer::timeout, this, [this] {
        RedrawIfChanged();
        if (const qint64 remaining = m_hold.RemainingMs(m_clock()); remaining > 0)
            m_holdFall.start(int(remaining));
    });
    m_announceQuiet.setSingleShot(true);
    // Never early: "at most every" is a promise.
    m_announceQuiet.setTimerType(Qt::PreciseTimer);
    m_announceQuiet.setInterval(SkinAccessible::kLevelAnnounceMs);
    connect(&m_announceQuiet, &QTimer::timeout, this, [this] {
        // The owed flag is cleared before announcing. AnnounceValue then restarts the quiet timer,
        // so each quiet period yields at most one announcement, and it carries the latest value.
        if (std::exchange(m_announceOwed, false))
            AnnounceValue();
    });
}

void TNCTAmpBar2::SetStyle(const Style& style)
{
    m_style = style;
    // Keeps the range non-empty for LevelScale::Decibels; a style with minimum 0 and maximum 0
    // becomes 0..1.
    if (m_style.maximum <= m_style.minimum)
        m_style.maximum = m_style.minimum + 1;
    // The floor is kept at -1 dBFS or below, so the scale always spans some decibels below full
    // scale.
    m_style.floorDb = std::min(m_style.floorDb, -1.0);
    m_style.segment = std::max(1, m_style.segment);
    m_style.gap = std::max(0, m_style.gap);
    m_style.holdMs = std::max(0, m_style.holdMs);
    m_style.clipWidth = std::max(0, m_style.clipWidth);
    m_style.clipGap = std::max(0, m_style.clipGap);
    m_hold.SetHoldMs(m_style.holdMs);
    m_drawnValid = false;
    update();
}

void TNCTAmpBar2::SetClock(std::function<qint64()> milliseconds)
{
    m_clock = milliseconds ? std::move(milliseconds) : SteadyMilliseconds;
}

LevelScale TNCTAmpBar2::Scale() const
{
    // The scale leaves out the clip mark and its gap and never goes below zero. For example, a
    // width of 100 with clipWidth 6 and clipGap 2 gives 92 pixels of scale.
    return LevelScale{m_style.floorDb, std::max(0, width() - m_style.clipWidth - m_style.clipGap)};
}

int TNCTAmpBar2::PixelsFor(int value) const
{
    return Scale().Pixels(LevelScale::Decibels(value, m_style.minimum, m_style.maximum));
}

int TNCTAmpBar2::LitWidth() const
{
    return PixelsFor(m_value);
}

int TNCTAmpBar2::PeakMarkX() const
{
    // The mark sits on the last lit column of the held value. A hold at the floor maps to 0 pixels
    // and so to -1, which paintEvent skips.
    return PixelsFor(m_hold.Held(m_clock())) - 1;
}

QRect TNCTAmpBar2::ClipMarkRect() const
{
    return QRect(width() - m_style.clipWidth, 0, m_style.clipWidth, height());
}

TNCTAmpBar2::Drawn TNCTAmpBar2::WhatToDraw() const
{
    return Drawn{LitWidth(), PeakMarkX(), m_clipLit};
}

void TNCTAmpBar2::RedrawIfChanged()
{
    // Compares what would be painted now with what the last paint drew. Only a difference, or a
    // style change or resize that cleared m_drawnValid, asks for a repaint.
    if (!m_drawnValid || WhatToDraw() != m_drawn)
        update();
}

void TNCTAmpBar2::SetValue(int value)
{
    const bool changed = value != m_value;
    m_value = value;
    const qint64 now = m_clock();
    // Every value goes to the hold with the same timestamp. The fall timer is started for the
    // remaining hold time so the mark can drop during a pause.
    m_hold.Take(value, now);
    if (const qint64 remaining = m_hold.RemainingMs(now); remaining > 0)
        m_holdFall.start(int(remaining));
    RedrawIfChanged();
    // Nothing is announced for a repeated value or when no assistive client is listening.
    if (changed && SkinAccessible::IsListening())
        AnnounceValue();
}

void TNCTAmpBar2::SetClipLit(bool lit)
{
    // An unchanged state returns early, so no repaint or description event follows.
    if (lit == m_clipLit)
        return;
    m_clipLit = lit;
    RedrawIfChanged();
    if (SkinAccessible::IsListening()) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        SkinAccessible::Announce(event);
    }
}

void TNCTAmpBar2::AnnounceValue()
{
    // While the quiet timer runs, the value is only marked as owed; the timer's timeout announces
    // it later.
    if (m_announceQuiet.isActive()) {
        m_announceOwed = true;
        return;
    }
    // An out-of-range value is clamped for the announcement, as it is when drawn.
    QAccessibleValueChangeEvent event(this, std::clamp(m_value, m_style.minimum, m_style.maximum));
    SkinAccessible::Announce(event);
    m_announceQuiet.start();
}

void TNCTAmpBar2::resizeEvent(QResizeEvent* event)
{
    // A new width changes every pixel position, so the recorded Drawn no longer matches and the
    // next check must repaint.
    m_drawnValid = false;
    QWidget::resizeEvent(event);
}

void TNCTAmpBar2::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // With WA_OpaquePaintEvent set, the whole bar is filled first; the gaps between segments and
    // the clip gap keep this track colour.
    painter.fillRect(rect(), m_style.track);
    // Records the state this paint draws, for RedrawIfChanged to compare against later.
    m_drawn = WhatToDraw();
    m_drawnValid = true;
    const LevelScale scale = Scale();
    const int h = height();
    const int step = m_style.segment + m_style.gap;
    // Unlit segments glow faintly, as the cells of a real LED meter do.
    constexpr float kUnlit = 0.2F;
    // Segments start every segment + gap pixels (0, 4, 8 … with 3 and 1). Each segment takes its
    // colour from the level at its left edge, and the last one is cut to the scale width.
    for (int x = 0; x < scale.width; x += step) {
        const double level = scale.DecibelsAt(x);
        const QColor& colour = level >= m_style.highFromDb ? m_style.high
            : level >= m_style.midFromDb                   ? m_style.mid
                                                           : m_style.low;
        // A segment whose left edge lies below the lit width is drawn fully lit; any other segment
        // glows faintly.
        painter.fillRect(QRect(x, 0, std::min(m_style.segment, scale.width - x), h),
                         x < m_drawn.lit ? colour : Towards(m_style.track, colour, kUnlit));
    }
    if (m_drawn.mark >= 0)
        painter.fillRect(QRect(m_drawn.mark, 0, 1, h), m_style.peak);
    if (m_style.clipWidth > 0)
        painter.fillRect(ClipMarkRect(), m_drawn.clip ? m_style.clip : Towards(m_style.track, m_style.clip, kUnlit));
}

#pragma once

#include "engine/WindowControls.h"

#include <QDateTime>

class QWidget;

// The settings dialog fm_set as its logic sees it. The window in ui/
// implements it; tests use an in-memory one.
class ISetWindow {
public:
    virtual ~ISetWindow() = default;
    virtual QWidget* Handle() = 0;
    // Capture devices, in the capture component's order.
    virtual ComboControl& cb_rd() = 0;
    // Input lines of the selected device; row r is line r + 1.
    virtual ComboControl& cb_rdson() = 0;
    // The selected line's recording volume, 0..kLineVolumeMax.
    virtual TrackBarControl& tb_rd() = 0;

    // The schedule as the dialog holds it now: 0 off, 1 every day, 2 on the
    // day of date_time; the pickers' current values.
    virtual int ScheduleMode() const = 0;
    virtual QDateTime date_time() const = 0;
    virtual QDateTime Begintime() const = 0;
    virtual QDateTime endtime() const = 0;

    static constexpr int kLineVolumeMax = 66535;
};

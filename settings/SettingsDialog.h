// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/OutputDirChooser.h"

#include <QDateTime>
#include <QObject>

class IDialogs;
class IDirWindow;
class ISetWindow;
struct SetControls;
class ISkin;
class SettingsIni;
class TAudioFile2;
class TAudioRecord2;

// The logic of the settings dialog fm_set. It shows the stored settings,
// saves them on "ok" (and before each new recording), acts on the recording
// source at once, saves hot keys as they change, and owns the recording
// schedule's mode. The controls hold the stored settings from start-up on,
// so a save never writes values the user has not seen; a close without
// "ok" puts the stored values back.
class SettingsDialog : public QObject {
    Q_OBJECT
public:
    // What the dialog works with; all outlive it. The three flags are the
    // main window's: the dialog keeps windowOpen, and a recording that is
    // open or paused keeps its file open when the dialog closes.
    struct Collaborators {
        ISetWindow& window;
        IDirWindow& dirWindow;
        TAudioRecord2& capture;
        TAudioFile2& writer;
        SettingsIni& settings;
        IDialogs& dialogs;
        ISkin& skin;
        bool& windowOpen;
        const bool& isRecording;
        const bool& recordPaused;
    };
    explicit SettingsDialog(Collaborators with);

    // The window reports these two: it is shown (not restored from the task
    // bar): skin it, load the stored settings, show the "Output Format"
    // page.
    void FormShow();
    // The dialog closes (by "ok", "cancel", "set" or its close box).
    void FormCloseQuery();
    // Puts the stored format, output, schedule and hot-key settings into
    // the controls; the recording source controls keep what they hold.
    void LoadSettings();

    // Shows the page of a tree node (index into SetNodes) and its title.
    void ShowPage(int node);
    // A click in the tree shows the selected node's page; selecting with
    // the keyboard does not.
    void tvClick();

    void cb_vbrClick();
    void cb_ogg_qualityClick();
    // Any of the three WAV mode buttons.
    void rb_customClick();
    // "Disabled schedule", "Every Day", "Special Day".
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    // A hot-key field's row changed: a key another field holds is refused
    // (the field goes back to its stored key); the row is saved at once. A
    // save the store refuses is shown, and nothing else stops.
    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox3Change();
    void ComboBox4Change();
    void ComboBox5Change();

    // Another capture device picked: record from it from now on, remember it
    // for the next start (rd/rd), and list its input lines.
    void cb_rdChange(int row);
    // Another input line picked: it becomes the recording source and the
    // volume bar shows its volume.
    void cb_rdsonChange(int row);
    // The volume bar moved by the user.
    void tb_rdChange(int position);
    // The server's devices changed: both lists are read again. The device
    // the user chose stays chosen, by its name, while it is there (its row
    // is stored anew); while it is gone the server's default stands in,
    // until it comes back. The line shown stays by its name too. A server
    // that cannot be read now leaves the lists as they are.
    void DevicesChanged();

    // "...": the output directory chooser; its folder goes into ed_dir.
    void Button2Click();
    // "Visit our web".
    void lbl_webClick();

    // "ok" and before each new recording: check the MP3 and OGG choices,
    // save the dialog's values to the store, close. A refused format shows
    // its message and saves nothing; a failing store write throws with the
    // keys before it saved, and the dialog stays open.
    void ApplySettings();
    // "default": the factory format and name settings into the controls;
    // nothing is saved until "ok".
    void ResetSettings();

    // The recording schedule (kScheduleOff, kScheduleEveryDay, or
    // kScheduleSpecialDay on the day of ScheduleDate); the pickers' current
    // values.
    int ScheduleMode() const { return m_scheduleMode; }
    QDateTime ScheduleDate() const;
    QDateTime ScheduleBegin() const;
    QDateTime ScheduleEnd() const;

    OutputDirChooser& DirChooser() { return m_dirChooser; }

    // What the hot key page says of taking the keys for the whole desktop;
    // where the desktop offers no such keys, its check box is disabled.
    void SetGlobalKeysNote(const QString& note, bool offered);

signals:
    // Each time the schedule mode is set: by the load (at start-up and when
    // cancelled edits are put back), by the schedule buttons and by "ok".
    void ScheduleModeChanged(int mode);
    // The dialog's values were saved ("ok", or a new recording).
    void Applied();
    // A hot key was changed and saved at once.
    void HotKeysChanged();

private:
    SetControls& Controls() const;
    void FillLists();
    bool FormatsSupported();
    void SaveSettings();
    void LoadSchedule();
    void SaveSchedule();
    void SetScheduleMode(int mode);
    // A hot-key field by its index: record, play, pause, stop.
    void HotKeyChange(int field);
    void EnableControls();
    void EnableSchedule();

    Collaborators m_with;
    OutputDirChooser m_dirChooser;
    int m_scheduleMode = 0;
    bool m_attached = false;
    bool m_closingSaved = false;
    // The device the user chose, by the name it is listed with; empty until
    // the lists are first read again.
    QString m_chosenDevice;
};

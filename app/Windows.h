// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class IDialogs;
class IDirWindow;
class IListWindow;
class INCTAmpBar2;
class ISetWindow;
class ITagWindow;
class QWidget;

// The program's windows and platform pieces as the main window's logic
// reaches them. All are owned by the composition root and outlive Tfm_main.
struct Windows {
    QWidget* fm_main = nullptr;
    IListWindow* fm_list = nullptr;
    ISetWindow* fm_set = nullptr;
    ITagWindow* fm_id3 = nullptr;
    IDirWindow* fm_dir = nullptr;
    INCTAmpBar2* NCTAmpBar1 = nullptr;  // left channel
    INCTAmpBar2* NCTAmpBar22 = nullptr; // right channel
    IDialogs* Dialogs = nullptr;
};

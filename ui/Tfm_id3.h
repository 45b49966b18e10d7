// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "playback/ITagWindow.h"
#include "ui/QtControls.h"
#include "ui/QtListControls.h"
#include "ui/SkinnedWindow.h"

class DialogKeys;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// fm_id3, "ID3 EDIT": the tags for new recordings. The skin draws its frame
// and its OK and Cancel keys ("id3ok", "id3cancel"); its own controls are
// the five labelled fields in the skin's client area.
class Tfm_id3 : public SkinnedWindow, public ITagWindow {
    Q_OBJECT
public:
    explicit Tfm_id3(PlacementSource placement, QWidget* parent = nullptr);

    QWidget* Handle() override { return this; }
    TagControls& Controls() override { return m_controls; }
    void Close() override { close(); }

    static constexpr QSize kCommentSize{141, 42};

    // Escape and Enter that no field took: "id3cancel" and "id3ok" (Enter
    // in the comment breaks its line).
    DialogKeys& Keys() { return *m_keys; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_fields;
    QLineEdit* m_edt_title;
    QLineEdit* m_edt_arist;
    QLineEdit* m_edt_album;
    QPlainTextEdit* m_edt_com;
    QComboBox* m_cb_g;
    LineEditTextControl m_titleControl;
    LineEditTextControl m_artistControl;
    LineEditTextControl m_albumControl;
    PlainTextControl m_commentControl;
    ComboBoxControl m_genreControl;
    TagControls m_controls{m_titleControl, m_artistControl, m_albumControl, m_commentControl, m_genreControl};
    DialogKeys* m_keys; // owned by the window
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "playback/ITagWindow.h"
#include "ui/QtControls.h"
#include "ui/QtListControls.h"
#include "ui/SkinnedWindow.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// fm_id3, "ID3 EDIT": the tags for new recordings. The skin draws its frame
// and its OK and Cancel keys ("id3ok", "id3cancel"); its own controls are
// the five labelled fields in the skin's client area.
class Tfm_id3 : public SkinnedWindow, public ITagWindow {
    Q_OBJECT
public:
    explicit Tfm_id3(QWidget* parent = nullptr);

    QWidget* Handle() override { return this; }
    TextControl& edt_title() override { return m_titleControl; }
    TextControl& edt_arist() override { return m_artistControl; }
    TextControl& edt_album() override { return m_albumControl; }
    TextControl& edt_com() override { return m_commentControl; }
    ComboControl& cb_g() override { return m_genreControl; }
    void Close() override { close(); }

    // Where the skin wants the fields (window coordinates); asked at each
    // show, after the skin is applied.
    void SetClientArea(std::function<QRect()> clientArea) { m_clientArea = std::move(clientArea); }

    static constexpr QSize kClientSize{259, 275};
    // The fields' place until the skin gives its own.
    static constexpr QRect kFieldsRect{10, 32, 239, 196};
    static constexpr QSize kCommentSize{141, 42};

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
    std::function<QRect()> m_clientArea;
};

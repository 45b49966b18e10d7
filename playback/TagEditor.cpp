// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/TagEditor.h"

#include "engine/GenreNames.h"
#include "playback/ITagWindow.h"
#include "settings/SettingsIni.h"

TagEditor::TagEditor(SettingsIni& settings, ITagWindow& window) : m_settings(settings), m_window(window) {}

void TagEditor::FormShow()
{
    TagControls& c = m_window.Controls();
    ComboControl& genres = c.cb_g;
    // Cleared first, since this runs at every showing and would otherwise add the names again.
    genres.Clear();
    for (const QString& name : GenreNames::All())
        genres.AddItem(name);
    // Falls back to `shown`, the text the field offers, which differs from the `used` text a
    // recording gets.
    auto shown = [&](const TextSetting& setting) {
        return m_settings.LoadText(setting, QString::fromLatin1(setting.shown));
    };
    c.edt_album.SetText(shown(keys::InfoAlbum));
    c.edt_arist.SetText(shown(keys::InfoArtist));
    c.edt_com.SetText(shown(keys::InfoComment));
    c.edt_title.SetText(shown(keys::InfoTitle));
    // An index outside the list (or below -1) selects no genre.
    genres.SetItemIndex(m_settings.LoadInt(keys::InfoGenre, keys::InfoGenre.shown));
}

void TagEditor::Button1Click()
{
    const TagControls& c = m_window.Controls();
    m_settings.SaveText(keys::InfoTitle, c.edt_title.Text());
    m_settings.SaveText(keys::InfoArtist, c.edt_arist.Text());
    m_settings.SaveText(keys::InfoAlbum, c.edt_album.Text());
    // The genre is kept as the combo's row index, not its name.
    m_settings.SaveInt(keys::InfoGenre, c.cb_g.ItemIndex());
    m_settings.SaveText(keys::InfoComment, c.edt_com.Text());
    // Closes only after all five values are saved.
    m_window.Close();
}

void TagEditor::Button2Click()
{
    m_window.Close();
}

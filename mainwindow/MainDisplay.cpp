// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/MainDisplay.h"

#include "engine/INCTAmpBar2.h"
#include "engine/MarkerLabel.h"
#include "mainwindow/DisplayTexts.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace {

// The second view a bound object is asked for. Every object also gets a control view for
// visibility, bounds and redraws.
enum class ViewKind { Text, Slider, Button };

// Which second view each bound object gets besides its control view.
ViewKind KindOf(MainObject object)
{
    // play_bar and spb are sliders and the two sound switches are buttons. Every other object, pb1
    // and pb2 included, is asked for a text view.
    switch (object) {
    case MainObject::play_bar:
    case MainObject::spb: return ViewKind::Slider;
    case MainObject::spb1:
    case MainObject::spb2: return ViewKind::Button;
    default: return ViewKind::Text;
    }
}

// The full scale of "pb2" is 436 pixels per 10000 positions, so 9820 is 428.
constexpr int kProgressPixels = 436;
constexpr int kProgressScale = 10000;

} // namespace

// The marker badge's timer fires once, kMarkerShownMs after its last start, and its timeout hides
// the badge.
MainDisplay::MainDisplay(MainWindowState& state, INCTAmpBar2& levelLeft, INCTAmpBar2& levelRight)
    : m_state(state), m_levelLeft(levelLeft), m_levelRight(levelRight)
{
    m_markerShown.setSingleShot(true);
    m_markerShown.setInterval(kMarkerShownMs);
    QObject::connect(&m_markerShown, &QTimer::timeout, [this] { HideMarker(); });
}

void MainDisplay::BindSkinObjects(ISkin& skin, QWidget* mainWindow)
{
    SkinObjectRef window;
    // The window object is fetched on each pass, and the one from the last pass serves the badges
    // and status view below. With no window, all of them stay null and later updates are skipped.
    for (std::size_t i = 0; i < kMainObjectNames.size(); ++i) {
        window = skin.WindowObject(mainWindow);
        // Each Bound is rebuilt with its views cleared, so binding again drops views taken from an
        // earlier skin.
        m_bound[i] = Bound{window ? window->FindChild(QString(kMainObjectNames[i])) : nullptr, {}, {}, {}, {}};
    }
    m_recordingLamp = window ? QueryView<SkinControlView>(window->FindChild(QString(kRecordingLampName))) : nullptr;
    m_recordPaused = window ? QueryView<SkinControlView>(window->FindChild(QString(kRecordPausedName))) : nullptr;
    m_recordArmed = window ? QueryView<SkinControlView>(window->FindChild(QString(kRecordArmedName))) : nullptr;
    m_listening = window ? QueryView<SkinControlView>(window->FindChild(QString(kListeningName))) : nullptr;
    m_playPaused = window ? QueryView<SkinControlView>(window->FindChild(QString(kPlayPausedName))) : nullptr;
    m_scheduled = window ? window->FindChild(QString(kScheduledName)) : nullptr;
    m_stopsAt = window ? window->FindChild(QString(kStopsAtName)) : nullptr;
    m_marker = window ? window->FindChild(QString(kMarkerName)) : nullptr;
    m_recordKey = window ? QueryView<SkinButtonView>(window->FindChild(QString(kRecordKeyName))) : nullptr;
    // The status line is a view of the window object itself, not of a child.
    m_status = QueryView<SkinStatusView>(window);
    for (std::size_t i = 0; i < kMainObjectNames.size(); ++i) {
        Bound& bound = m_bound[i];
        if (!bound.object)
            continue;
        // Each accessor below checks the view it needs before using it, so a view the object lacks
        // only skips that update.
        bound.control = QueryView<SkinControlView>(bound.object);
        switch (KindOf(static_cast<MainObject>(i))) {
        case ViewKind::Text: bound.text = QueryView<SkinTextView>(bound.object); break;
        case ViewKind::Slider: bound.slider = QueryView<SkinSliderView>(bound.object); break;
        case ViewKind::Button: bound.button = QueryView<SkinButtonView>(bound.object); break;
        }
    }
}

void MainDisplay::SetText(MainObject object, const QString& text)
{
    // Text is set even where no control view exists; only the redraw needs one.
    Bound* bound = &Find(object);
    // Unchanged text costs nothing: the time is set ten times a second but
    // reads differently once a second.
    if (!bound->text || bound->text->GetText() == text)
        return;
    bound->text->SetText(text);
    if (bound->control)
        bound->control->Redraw();
}

QString MainDisplay::Text(MainObject object) const
{
    const Bound* bound = &Find(object);
    return bound->text ? bound->text->GetText() : QString();
}

void MainDisplay::SetSliderPosition(MainObject object, int position)
{
    Bound* bound = &Find(object);
    // Unchanged positions are skipped as with text, sparing a redraw.
    if (!bound->slider || bound->slider->GetPosition() == position)
        return;
    bound->slider->SetPosition(position);
    if (bound->control)
        bound->control->Redraw();
}

int MainDisplay::SliderPosition(MainObject object) const
{
    const Bound* bound = &Find(object);
    return bound->slider ? bound->slider->GetPosition() : 0;
}

void MainDisplay::SetVisible(MainObject object, bool visible)
{
    Bound* bound = &Find(object);
    // Visibility changes go through the control view and do not redraw here; MuteChanged redraws
    // on its own.
    if (bound->control)
        bound->control->SetVisible(visible);
}

void MainDisplay::Redraw(MainObject object)
{
    Bound* bound = &Find(object);
    if (bound->control)
        bound->control->Redraw();
}

SkinRect MainDisplay::Bounds(MainObject object) const
{
    const Bound* bound = &Find(object);
    return bound->control ? bound->control->GetBounds() : SkinRect{};
}

void MainDisplay::ShowInfoDisplay(bool show)
{
    // The four information texts follow show directly; the progress images and level bars depend
    // on more than show alone.
    for (MainObject object : {MainObject::s_time, MainObject::s_sizeson, MainObject::s_filename, MainObject::s_mono})
        SetVisible(object, show);
    if (show) {
        // When showing, pb1 and pb2 appear only while playing and the bars only while recording;
        // no object is hidden on this branch.
        if (m_state.IsPlaying) {
            SetVisible(MainObject::pb1, true);
            SetVisible(MainObject::pb2, true);
        }
        if (m_state.IsRecording) {
            m_levelLeft.SetVisible(true);
            m_levelRight.SetVisible(true);
        }
    } else {
        SetVisible(MainObject::pb1, false);
        SetVisible(MainObject::pb2, false);
        m_levelLeft.SetVisible(m_state.Listening);
        m_levelRight.SetVisible(m_state.Listening);
        // The listening text wins over the saved file's name. With neither, s_filename stays
        // hidden by the loop above.
        if (m_state.Listening) {
            SetText(MainObject::s_filename, kListeningText);
            SetVisible(MainObject::s_filename, true);
        } else if (!m_savedFile.isEmpty()) {
            SetText(MainObject::s_filename, SavedText(m_savedFile));
            SetVisible(MainObject::s_filename, true);
        }
    }
    // Every show or hide ends by refreshing the state pictures and what readers hear.
    ShowRecordingState();
}

void MainDisplay::ShowRecordingState()
{
    // A recording is open while running or paused; armed waiting counts only while it is open.
    const bool open = m_state.IsRecording || m_state.RecordPaused;
    const bool waiting = open && m_state.ArmedWaiting;
    // The paused and armed badges take the marker's place.
    if (!open || m_state.RecordPaused || waiting)
        HideMarker();
    // Example: a recording that is running, not paused and not waiting keeps the marker and lights
    // only the lamp. A paused one hides the marker, puts the lamp out and shows the paused
    // picture.
    if (m_recordingLamp)
        m_recordingLamp->SetVisible(open && !m_state.RecordPaused && !waiting);
    if (m_recordPaused)
        m_recordPaused->SetVisible(open && m_state.RecordPaused);
    if (m_recordArmed)
        m_recordArmed->SetVisible(waiting);
    if (m_listening)
        m_listening->SetVisible(m_state.Listening && !open && !m_state.IsPlaying);
    if (m_playPaused)
        m_playPaused->SetVisible(m_state.IsPlaying && m_state.PlayPaused);
    TellRecordingState(open, waiting);
}

void MainDisplay::TellRecordingState(bool open, bool waiting)
{
    // Latches true at the first open recording and is never cleared here. The status line stays
    // silent until then, and says "Stopped" after each later close.
    m_recordingSeen = m_recordingSeen || open;
    // Paused is checked before waiting, so a paused armed recording is described as paused. A
    // running recording and a closed one both get an empty description.
    const QString description = !open ? QString()
        : m_state.RecordPaused        ? kPausedStateText
        : waiting                     ? kWaitingForSoundText
                                      : QString();
    if (m_recordKey) {
        m_recordKey->SetChecked(open);
        m_recordKey->SetStateDescription(description);
    }
    // The status line says each change once (the skin drops a repeat).
    if (m_status && m_recordingSeen) {
        m_status->SetStatusText(!open                      ? kStoppedStateText
                                    : m_state.RecordPaused ? kPausedStateText
                                    : waiting              ? kWaitingStateText
                                                           : kRecordingStateText);
    }
}

void MainDisplay::SetPlayProgress(int position)
{
    // ProgressRect is written even when the skin lacks pb2.
    SkinRect& rect = m_state.ProgressRect;
    // The right edge is recomputed from the stored left edge, so only the left, top and bottom of
    // ProgressRect carry over. Example: 5000 gives left + MulDiv(5000, 436, 10000), which is left
    // + 218.
    rect.right = rect.left + MulDiv(position, kProgressPixels, kProgressScale);
    Bound* bound = &Find(MainObject::pb2);
    // Most timer ticks move the edge by less than a pixel.
    if (!bound->control || bound->control->GetBounds() == rect)
        return;
    bound->control->SetBounds(rect);
    bound->control->Redraw();
}

void MainDisplay::ResetPlayBar()
{
    // pb2's bounds are read before SetPlayProgress(0) narrows it to zero width. A later reset
    // reads the narrowed rect, which still holds the same left edge.
    m_state.ProgressRect = Bounds(MainObject::pb2);
    SetSliderPosition(MainObject::play_bar, 0);
    SetPlayProgress(0);
    SetVisible(MainObject::play_bar, false);
}

void MainDisplay::RecordingFormat(const QString& description)
{
    SetText(MainObject::s_mono, description);
}

void MainDisplay::RecordingArmed()
{
    // The saved name is forgotten, so a later hide does not show it. The stop-time badge is hidden
    // before the emptied display shows.
    m_savedFile.clear();
    RecordingStopsAt({});
    ShowInfoDisplay(true);
    SetText(MainObject::s_time, kResetTimeText);
    SetText(MainObject::s_sizeson, QString());
    SetText(MainObject::s_filename, kWaitingForSoundText);
}

void MainDisplay::ListeningChanged(bool listening)
{
    if (!listening) {
        // Bars shown again later start from silence, not from the last
        // thing heard.
        m_levelLeft.SetValue(0);
        m_levelRight.SetValue(0);
    }
    // A recording that took the input over shows as it is.
    if (!m_state.IsRecording && !m_state.IsPlaying)
        ShowInfoDisplay(false);
    else
        ShowRecordingState();
}

void MainDisplay::RecordingStarted(const QString& file)
{
    // A clip mark tells of the recording it happened in, not of earlier ones.
    m_levelLeft.SetClipLit(false);
    m_levelRight.SetClipLit(false);
    // Cleared so that hiding the display after this recording does not name the previous one.
    m_savedFile.clear();
    ShowInfoDisplay(true);
    SetText(MainObject::s_filename, DisplayFileName(file));
}

void MainDisplay::RecordingPaused()
{
    RecordingStopsAt({});
    ShowRecordingState();
}

void MainDisplay::RecordingResumed()
{
    // Armed, a burst may resume the file after "waiting for sound" showed.
    SetText(MainObject::s_filename, DisplayFileName(m_state.RecordFileName));
    ShowRecordingState();
}

void MainDisplay::RecordingStopsAt(const QDateTime& at)
{
    // An invalid moment, such as the {} the other methods pass, empties the text and hides the
    // badge.
    if (const auto text = QueryView<SkinTextView>(m_stopsAt))
        text->SetText(at.isValid() ? StopsAtText(at) : QString());
    if (const auto control = QueryView<SkinControlView>(m_stopsAt))
        control->SetVisible(at.isValid());
}

void MainDisplay::RecordingMarked(int number, qint64 /*frame*/)
{
    if (const auto text = QueryView<SkinTextView>(m_marker))
        text->SetText(MarkerBadgeText(number));
    if (const auto control = QueryView<SkinControlView>(m_marker))
        control->SetVisible(true);
    // A second marker within kMarkerShownMs restarts the count, so the badge stays the full time
    // after the latest marker.
    m_markerShown.start();
    if (m_status)
        m_status->SetStatusText(MarkerLabel(number));
}

void MainDisplay::HideMarker()
{
    // Stopping the timer keeps a pending timeout from firing after a state change has already
    // hidden the badge.
    m_markerShown.stop();
    if (const auto control = QueryView<SkinControlView>(m_marker))
        control->SetVisible(false);
}

void MainDisplay::ShowNextBegin(const QDateTime& next)
{
    // An invalid moment leaves the old text in place but hides the badge.
    if (const auto text = QueryView<SkinTextView>(m_scheduled); text && next.isValid())
        text->SetText(NextBeginText(next));
    if (const auto control = QueryView<SkinControlView>(m_scheduled))
        control->SetVisible(next.isValid());
}

void MainDisplay::RecordingStopped(const QString& file, bool listed)
{
    // Where the recording went stays readable once the display clears.
    m_savedFile = listed ? file : QString();
    // With listed false, m_savedFile is empty, so unless the input is listened to, the hide below
    // leaves s_filename hidden.
    RecordingStopsAt({});
    SetText(MainObject::s_time, kResetTimeText);
    ShowInfoDisplay(false);
}

void MainDisplay::RecordingPosition(qint64, qint64 milliseconds)
{
    SetText(MainObject::s_time, TimeText(milliseconds));
}

void MainDisplay::RecordingFileSize(qint64 bytes)
{
    SetText(MainObject::s_sizeson, SizeText(bytes));
}

void MainDisplay::RecordingLevels(int left, int right)
{
    m_levelLeft.SetValue(left);
    m_levelRight.SetValue(right);
    // Levels also come while nothing is written (monitoring, a paused
    // recording, armed and waiting for sound): a clip there spoils no
    // recording.
    if (!m_state.IsRecording || m_state.RecordPaused || m_state.ArmedWaiting)
        return;
    // Each bar tests its own channel's peak against INCTAmpBar2::kClipPeak. An already lit mark is
    // skipped, so it is set once and never cleared here.
    for (auto [bar, peak] : {std::pair<INCTAmpBar2*, int>{&m_levelLeft, left}, {&m_levelRight, right}}) {
        if (peak >= INCTAmpBar2::kClipPeak && !bar->ClipLit())
            bar->SetClipLit(true);
    }
}

void MainDisplay::PlaybackOpening(const QString&, qint64 bytes)
{
    SetVisible(MainObject::play_bar, true);
    SetText(MainObject::s_sizeson, SizeText(bytes));
}

void MainDisplay::PlaybackFormat(int channels, qint64 bitsPerSecond, int sampleRateHz)
{
    SetText(MainObject::s_mono, PlayingFormatText(channels, bitsPerSecond, sampleRateHz));
}

void MainDisplay::PlaybackOpened(int, const QString&, qint64)
{
    m_savedFile.clear();
    ShowInfoDisplay(true);
}

void MainDisplay::PlaybackStarted(int, const QString& file, qint64)
{
    // The played file's name is shown as stored, without the ';' to ':' change that recordings
    // get.
    SetText(MainObject::s_filename, QFileInfo(file).fileName());
}

void MainDisplay::PlaybackStopped()
{
    SetText(MainObject::s_time, kResetTimeText);
    ShowInfoDisplay(false);
    SetVisible(MainObject::play_bar, false);
}

void MainDisplay::PlaybackPaused(qint64)
{
    // The badge follows m_state at call time rather than the event, so resume reuses this method.
    // The state must be updated before either call.
    if (m_playPaused)
        m_playPaused->SetVisible(m_state.IsPlaying && m_state.PlayPaused);
}

void MainDisplay::PlaybackResumed(qint64 sample)
{
    PlaybackPaused(sample);
}

void MainDisplay::PlaybackPosition(qint64, qint64 milliseconds)
{
    SetText(MainObject::s_time, TimeText(milliseconds));
}

void MainDisplay::PlayBarPosition(int position)
{
    SetSliderPosition(MainObject::play_bar, position);
    // The seek slider and the progress fill move together on the same 0..9820 scale.
    SetPlayProgress(position);
}

void MainDisplay::VolumeChanged(int volume)
{
    SetSliderPosition(MainObject::spb, volume);
}

// "spb1" shows while muted, "spb2" while sound is on.
void MainDisplay::MuteChanged(bool muted)
{
    // SetVisible does not redraw, so each switch is redrawn right after.
    SetVisible(MainObject::spb1, muted);
    Redraw(MainObject::spb1);
    SetVisible(MainObject::spb2, !muted);
    Redraw(MainObject::spb2);
}

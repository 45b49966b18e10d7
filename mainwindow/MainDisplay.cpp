#include "mainwindow/MainDisplay.h"

#include "mainwindow/DisplayTexts.h"
#include "engine/INCTAmpBar2.h"

#include <algorithm>

const std::array<const char*, 14> MainDisplay::kBoundNames{
    "s_time", "play_bar", "s_left", "s_right", "showp", "s_size", "s_sizeson",
    "s_filename", "s_mono", "pb1", "pb2", "spb1", "spb2", "spb"};

namespace {

enum class ViewKind { Text, Slider, Button };

// Which second view each bound object gets besides its control view.
ViewKind KindOf(const QString& name)
{
    if (name == QLatin1String("play_bar") || name == QLatin1String("spb"))
        return ViewKind::Slider;
    if (name == QLatin1String("spb1") || name == QLatin1String("spb2"))
        return ViewKind::Button;
    return ViewKind::Text;
}

// The full scale of "pb2" is 436 pixels per 10000 positions, so 9820 is 428.
constexpr int kProgressPixels = 436;
constexpr int kProgressScale = 10000;

} // namespace

MainDisplay::MainDisplay(MainWindowState& state, INCTAmpBar2& levelLeft, INCTAmpBar2& levelRight)
    : m_state(state), m_levelLeft(levelLeft), m_levelRight(levelRight)
{
}

void MainDisplay::BindSkinObjects(ISkin& skin, QWidget* mainWindow)
{
    for (std::size_t i = 0; i < kBoundNames.size(); ++i) {
        const SkinObjectRef window = skin.WindowObject(mainWindow);
        m_bound[i] = Bound{window ? window->FindChild(QString::fromLatin1(kBoundNames[i])) : nullptr, {}, {}, {}, {}};
    }
    for (std::size_t i = 0; i < kBoundNames.size(); ++i) {
        Bound& bound = m_bound[i];
        if (!bound.object)
            continue;
        bound.control = QueryView<SkinControlView>(bound.object);
        switch (KindOf(QString::fromLatin1(kBoundNames[i]))) {
        case ViewKind::Text: bound.text = QueryView<SkinTextView>(bound.object); break;
        case ViewKind::Slider: bound.slider = QueryView<SkinSliderView>(bound.object); break;
        case ViewKind::Button: bound.button = QueryView<SkinButtonView>(bound.object); break;
        }
    }
}

const MainDisplay::Bound* MainDisplay::Find(const QString& objectName) const
{
    for (std::size_t i = 0; i < kBoundNames.size(); ++i)
        if (objectName == QLatin1String(kBoundNames[i]))
            return &m_bound[i];
    return nullptr;
}

MainDisplay::Bound* MainDisplay::Find(const QString& objectName)
{
    return const_cast<Bound*>(std::as_const(*this).Find(objectName));
}

void MainDisplay::SetText(const QString& objectName, const QString& text)
{
    Bound* bound = Find(objectName);
    if (!bound || !bound->text)
        return;
    bound->text->SetText(text);
    if (bound->control)
        bound->control->Redraw();
}

QString MainDisplay::Text(const QString& objectName) const
{
    const Bound* bound = Find(objectName);
    return bound && bound->text ? bound->text->GetText() : QString();
}

void MainDisplay::SetSliderPosition(const QString& objectName, int position)
{
    Bound* bound = Find(objectName);
    if (!bound || !bound->slider)
        return;
    bound->slider->SetPosition(position);
    if (bound->control)
        bound->control->Redraw();
}

int MainDisplay::SliderPosition(const QString& objectName) const
{
    const Bound* bound = Find(objectName);
    return bound && bound->slider ? bound->slider->GetPosition() : 0;
}

void MainDisplay::SetVisible(const QString& objectName, bool visible)
{
    Bound* bound = Find(objectName);
    if (bound && bound->control)
        bound->control->SetVisible(visible);
}

void MainDisplay::Redraw(const QString& objectName)
{
    Bound* bound = Find(objectName);
    if (bound && bound->control)
        bound->control->Redraw();
}

SkinRect MainDisplay::Bounds(const QString& objectName) const
{
    const Bound* bound = Find(objectName);
    return bound && bound->control ? bound->control->GetBounds() : SkinRect{};
}

void MainDisplay::ShowInfoDisplay(bool show)
{
    for (const char* name : {"s_time", "s_sizeson", "s_filename", "s_mono"})
        SetVisible(QString::fromLatin1(name), show);
    if (show) {
        if (m_state.IsPlaying) {
            SetVisible(QStringLiteral("pb1"), true);
            SetVisible(QStringLiteral("pb2"), true);
        }
        if (m_state.IsRecording) {
            m_levelLeft.SetVisible(true);
            m_levelRight.SetVisible(true);
        }
        return;
    }
    SetVisible(QStringLiteral("pb1"), false);
    SetVisible(QStringLiteral("pb2"), false);
    m_levelLeft.SetVisible(false);
    m_levelRight.SetVisible(false);
}

void MainDisplay::SetPlayProgress(int position)
{
    SkinRect& rect = m_state.ProgressRect;
    rect.right = rect.left + MulDiv(position, kProgressPixels, kProgressScale);
    Bound* bound = Find(QStringLiteral("pb2"));
    if (!bound || !bound->control)
        return;
    bound->control->SetBounds(rect);
    bound->control->Redraw();
}

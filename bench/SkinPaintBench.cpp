// SPDX-License-Identifier: GPL-3.0-or-later
// How much a repaint of the skinned main window costs, whole and for the
// parts that change while recording (the time text, one level bar), at 1x
// and 2x. Level meters update 10 to 20 times a second, so their cost matters
// most. Prints milliseconds per repaint.
#include "bench/BenchUsage.h"
#include "engine/SkinWindowNames.h"
#include "engine/skin/TNCTAmpBar2.h"
#include "engine/skin/TSkin.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

// Calls paint(i) for i from 0 to runs - 1 and returns the mean wall time per call in milliseconds;
// for example, 300 calls taking 150 ms in all give 0.5.
template <class Paint>
double MillisecondsPerRun(int runs, Paint paint)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i)
        paint(i);
    return double(timer.nsecsElapsed()) / 1e6 / runs;
}

} // namespace

int main(int argc, char** argv)
{
    constexpr const char* kUsage = "Usage: skin_paint_bench\n"
                                   "Milliseconds per repaint of the skinned main window, whole and for the parts that\n"
                                   "change while recording (the time text, one level bar), at 1x and 2x. No options.\n"
                                   "  --help  show this text\n";
    if (const auto status = AnswerUsage(argc, argv, kUsage))
        return *status;
    if (argc > 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Has to be set before QApplication is built so that it picks the offscreen platform and no
    // display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TSkin skin;
    QWidget window;
    skin.AttachWindow(&window);
    skin.ApplyWindowDefinition(&window, QString(kMainWindowSkin));
    // A level bar on the window at a fixed geometry, measured on its own below.
    TNCTAmpBar2 left(&window);
    left.setGeometry(47, 190, 370, 3);
    const auto time = QueryView<SkinTextView>(skin.WindowObject(&window)->FindChild("s_time"));
    const QRect timeArea(18, 46, 220, 44);
    constexpr int kRuns = 300;

    for (const int ratio : {1, 2}) {
        // The image has ratio times the window's pixels, and the device pixel ratio makes painting
        // in logical coordinates fill all of them, so 2x paints four times the pixels.
        QImage image(window.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        const double whole = MillisecondsPerRun(kRuns, [&](int) { window.render(&image); });
        const double text = MillisecondsPerRun(kRuns, [&](int i) {
            time->SetText(QStringLiteral("00:00:%1").arg(i % 60, 2, 10, QLatin1Char('0')));
            // Only the time area is repainted, at its own offset, after each text change, which
            // times the part that changes every second while recording.
            window.render(&image, timeArea.topLeft(), QRegion(timeArea));
        });
        QImage barImage(left.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        barImage.setDevicePixelRatio(ratio);
        // Ten times as many runs as the others, since one bar repaint is much cheaper; it is
        // printed with one more decimal.
        const double bar = MillisecondsPerRun(kRuns * 10, [&](int i) {
            // (i * 977) % 32768 stays in 0..32767 and changes on every step, so each repaint draws
            // a new level; for example, i = 1 gives 977 and i = 34 gives 33218 - 32768 = 450.
            left.SetValue((i * 977) % 32768);
            left.render(&barImage);
        });
        std::printf("%dx: whole main window %.3f ms, time text area %.3f ms, one level bar %.4f ms per repaint\n",
                    ratio, whole, text, bar);
    }
    return 0;
}

// Window-thread cost of one mouse move of a drag on the beam editor's field
// with a 255-scene range, including the repaint it causes. Run under a
// display (xvfb-run): beam_drag [moves=600]
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/Percentiles.h"
#include "bench/ShownConsole.h"
#include "console/DisplayChoices.h"
#include "editors/BeamEditorPage.h"
#include "editors/BeamField.h"

int main(int argc, char** argv) {
    const int moves = argc > 1 ? std::atoi(argv[1]) : 600;
    paintWithoutWaitingOnTheDisplay();  // as the console runs
    QApplication app(argc, argv);
    ShownConsole console;
    TBaseForm& form = console.form;
    form.image().set(orv::param::LastScene, 254);
    form.findChild<QTabWidget*>(QStringLiteral("PageControlInput"))->setCurrentIndex(2);
    BeamEditorPage& beam = form.beamEditor();
    beam.figureButtons[8]->click();  // a spiral over all 255 scenes
    runFor(300);
    const orv::BeamPoint start = orv::beamPoint(form.image(), 0, 100);
    beam.fieldPressed(start, Qt::LeftButton);
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(moves));
    for (int m = 0; m < moves; ++m) {
        const orv::BeamPoint to{20 + (m * 7) % 216, 20 + (m * 13) % 216};
        QElapsedTimer t;
        t.start();
        beam.fieldMoved(to);
        beam.field->repaint();
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
    }
    beam.fieldReleased();
    const Percentiles took(ms);
    std::printf("beam_drag scenes=255 moves=%d window_thread_ms p50=%.3f p90=%.3f p99=%.3f max=%.3f\n", moves, took.at(0.5),
                took.at(0.9), took.at(0.99), took.max());
    return 0;
}

// Window-thread cost of one move of a pen drag across the channel graph at
// zoom 0 (256 scenes in view), including the repaint it causes. Run under a
// display (xvfb-run): graph_drag [moves=600]
#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QToolButton>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/ShownConsole.h"
#include "console/DisplayChoices.h"
#include "editors/GraphPage.h"

int main(int argc, char** argv) {
    const int moves = argc > 1 ? std::atoi(argv[1]) : 600;
    paintWithoutWaitingOnTheDisplay();  // as the console runs
    QApplication app(argc, argv);
    ShownConsole console;
    TBaseForm& form = console.form;
    form.findChild<QTabWidget*>(QStringLiteral("PageControlInput"))->setCurrentIndex(1);
    GraphPage& graph = form.graphPage();
    graph.ScrollBarGrafikZoom->setValue(0);
    graph.SpeedButtonGrafPen->click();
    runFor(300);
    graph.PaintBoxGrafikMouseDown({0, 128}, Qt::LeftButton);
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(moves));
    for (int m = 0; m < moves; ++m) {
        const QPoint to((m * 5) % 512, 20 + (m * 13) % 216);
        QElapsedTimer t;
        t.start();
        graph.PaintBoxGrafikMouseMove(to);
        graph.PaintBoxGrafik->repaint();
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
    }
    graph.PaintBoxGrafikMouseUp();
    std::sort(ms.begin(), ms.end());
    const auto pct = [&](double p) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * static_cast<double>(ms.size())))]; };
    std::printf("graph_drag zoom=0 pen moves=%d window_thread_ms p50=%.3f p90=%.3f p99=%.3f max=%.3f\n", moves, pct(0.5),
                pct(0.9), pct(0.99), ms.back());
    return 0;
}

// SIGINT and SIGTERM close the main window the ordinary way, so the output
// tick stops and the interface is released as on a menu exit.
#pragma once

#include <QObject>

class QWidget;

void closeWindowOnSignals(QWidget* window);

// The static-pictures window, created hidden at start.
#pragma once

#include <QWidget>

class TStaticForm : public QWidget {
    Q_OBJECT
public:
    explicit TStaticForm(QWidget* parent = nullptr);
};

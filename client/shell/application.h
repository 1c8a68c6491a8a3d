// The client's application object. Every event of every window passes through notify(), so an
// error that escapes a slot of any screen is caught there once and shown by the application-wide
// error display, instead of unwinding through the event loop and ending the program.
#pragma once

#include <QApplication>

namespace core {

class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace core

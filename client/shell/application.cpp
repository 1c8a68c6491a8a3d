#include "shell/application.h"

#include "kit/number_keys.h"
#include "shell/screen_openers.h"

namespace core {

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    kit::filterNumberKeys(*this);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Rethrown inside runGuarded, which turns every kind of error into its text and shows it.
        runGuarded([] { throw; });
        return false;
    }
}

} // namespace core

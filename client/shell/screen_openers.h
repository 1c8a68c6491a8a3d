// The one place that knows every screen the main window, its menu and the hub pages open: class,
// screen name, caption and whether it runs as a tab or modally. A subsystem makes its screens
// available by registering a factory per class (registerTabScreen / registerModalScreen) when the
// program starts; until a class is registered, opening it shows, after the rights test, the notice
// "此版本尚未提供该功能：" + its caption.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace core {
class TabScreen;
}

namespace screens {

enum class Kind { Tab, Modal };

struct ScreenRef
{
    QString className;  // "TF_P_Purchase"
    QString screenName; // the tab's screen name ("F_P_Purchase"); empty for modal screens
    QString caption;    // the form's caption
    Kind kind = Kind::Tab;
};

// The screen of that class; nullptr for a class this table does not know.
const ScreenRef *find(QStringView className);

using TabFactory = std::function<core::TabScreen *()>;
using ModalFactory = std::function<std::unique_ptr<QDialog>()>;
void registerTabScreen(const QString &className, TabFactory factory);
void registerModalScreen(const QString &className, ModalFactory factory);
void unregisterScreen(const QString &className);
// True when a screen of that class is registered, that is when opening it shows more than the notice.
bool isAvailable(QStringView className);

// Group 0 means no rights test. A denied right shows TF_Popedom and opens nothing.
//
// Opens (or activates) the tab screen and returns it; nullptr when nothing was opened. `after` runs
// on the screen right after it was opened or activated.
QWidget *openTab(QStringView className, int group = 0, int position = 0, const QString &tabCaption = {},
                 const std::function<void(QWidget &)> &after = {});
// Creates the modal screen, lets `prepare` set it up, runs it through the modal seam, hands it with
// its result code (QDialog::Accepted or Rejected) to `read` and only then frees it, so that the
// opener can take what the operator chose. False when nothing was shown.
using ModalReader = std::function<void(QDialog &, int result)>;
bool openModal(QStringView className, int group = 0, int position = 0,
               const std::function<void(QDialog &)> &prepare = {}, const ModalReader &read = {});

// The notice for a function this version does not provide.
void notAvailable(const QString &caption);
QString notAvailableText(const QString &caption);

// Call points of later work that the main window reaches; an unset hook does nothing.
struct MainWindowHooks
{
    std::function<void()> loadSms;            // owner's phone, SMS settings, optional gateway login
    std::function<void()> showTxPopUp;        // the start-up reminder pop-ups
    std::function<bool()> birthdayMessagesOn; // whether birthday messages are sent (core::setBirthdayJob)
};
MainWindowHooks &hooks();

} // namespace screens

namespace core {

// Runs an operator's action; an error that escapes it is shown and logged by the main window's
// error display instead of unwinding into the event loop.
void runGuarded(const std::function<void()> &action);
// The application-wide error display: logs the message and shows it in the error box.
void showUnhandledError(const QString &message);

} // namespace core

// The main window that tab screens dock into, with its start-up timers stopped.
#pragma once

#include "shell/TForm1.h"

#include <QTimer>
#include <memory>

inline std::unique_ptr<TForm1> hostMainWindow()
{
    auto form = std::make_unique<TForm1>();
    form->show();
    form->Timer_Mrtx->stop();
    form->Timer_ShowTx->stop();
    return form;
}

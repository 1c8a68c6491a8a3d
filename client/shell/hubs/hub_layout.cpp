// Where the panels of the hub pages stand. The pages share one size (they are stacked), and some
// panels line up with those of another page, so the main window places them all at once.
#include "shell/TForm1.h"
#include "shell/hubs/TF_KC.h"
#include "shell/hubs/TF_Money.h"
#include "shell/hubs/TF_Mr.h"
#include "shell/hubs/TF_Purchase.h"
#include "shell/hubs/TF_Sale.h"
#include "shell/hubs/TF_Setup.h"
#include "shell/hubs/TF_hygl.h"
#include "shell/hubs/TF_wx.h"

#include <QStackedWidget>

namespace {

constexpr int buttonsTop = 40;
constexpr int linksTop = 45;
constexpr int linksRightGap = 2;
constexpr int repairDrop = 10;
// Keeps a panel clear of the navigation column when the window is narrower than the panels.
constexpr int minimumLeft = 12;

int clampLeft(int left)
{
    return std::max(left, minimumLeft);
}

void placeWithLinks(int width, QWidget *buttons, QWidget *links)
{
    buttons->move(clampLeft(width / 2 - buttons->width() / 2 - links->width() / 2), buttonsTop);
    links->move(std::max(width - links->width() - linksRightGap, buttons->x() + buttons->width() + minimumLeft),
                linksTop);
}

} // namespace

void TForm1::FormResize()
{
    if (!hubStack) {
        return;
    }
    const int width = hubStack->width();
    F_Setup1->RzPanel1->move(clampLeft(width / 2 - F_Setup1->RzPanel1->width() / 2), buttonsTop);
    placeWithLinks(width, F_Purchase1->RzPanel1, F_Purchase1->RzPanel2);
    placeWithLinks(width, F_Sale1->RzPanel1, F_Sale1->RzPanel2);
    placeWithLinks(width, F_KC1->RzPanel1, F_KC1->RzPanel2);
    placeWithLinks(width, F_hygl1->RzPanel1, F_hygl1->RzPanel2);
    F_Money1->RzPanel1->move(clampLeft(width / 2 - F_Money1->RzPanel1->width() / 2), F_Purchase1->RzPanel1->y());
    F_wx1->RzPanel1->move(F_Money1->RzPanel1->x(), F_Purchase1->RzPanel1->y() + repairDrop);
    F_Mr1->RzPanel2->move(F_hygl1->RzPanel1->x(), buttonsTop);
    F_Mr1->RzPanel3->move(std::max(width - F_hygl1->RzPanel2->width() - linksRightGap,
                                   F_Mr1->RzPanel2->x() + F_Mr1->RzPanel2->width() + minimumLeft),
                          linksTop);
}

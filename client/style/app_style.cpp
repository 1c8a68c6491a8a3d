/*
 * Dresses the whole application in one call and then hands out icons on request. The set-up call
 * puts style, icon theme, font and style sheet in place; the icon lookup relies on the theme
 * chosen there and draws a lettered square when the theme has no picture.
 */
#include "style/app_style.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>

using namespace Qt::Literals::StringLiterals;

// The resource macro declares a function of the global namespace, so it cannot stand inside one.
static void initStyleResources()
{
    Q_INIT_RESOURCE(wx_style);
}

namespace style {

namespace {

constexpr int basePointSize = 10;

QString preferredFamily()
{
    const QStringList families = QFontDatabase::families();
    // Order is preference: the first family installed wins, and an empty result leaves the
    // application's own family.
    for (const QString &wanted : {u"WenQuanYi Micro Hei"_s, u"WenQuanYi Zen Hei"_s, u"Noto Sans CJK SC"_s}) {
        if (families.contains(wanted)) {
            return wanted;
        }
    }
    return {};
}

QIcon drawnIcon(const QString &name)
{
    // A 56-pixel square with a 4-pixel margin on each side fills the 64-pixel picture; an empty
    // name gives the square without a letter.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x2f, 0x6f, 0xb3));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 12, 12);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, name.left(1).toUpper());
    return QIcon(pixmap);
}

} // namespace

void applyApplicationStyle(QApplication &app)
{
    initStyleResources();
    if (QStyle *fusion = QStyleFactory::create(u"Fusion"_s)) {
        QApplication::setStyle(fusion);
    }
    QStringList paths = QIcon::themeSearchPaths();
    // The check keeps a repeated call from listing the directory twice.
    if (!paths.contains(u"/usr/share/icons"_s)) {
        paths << u"/usr/share/icons"_s;
        QIcon::setThemeSearchPaths(paths);
    }
    QIcon::setThemeName(u"Adwaita"_s);
    QIcon::setFallbackThemeName(u"hicolor"_s);

    QFont font = QApplication::font();
    if (const QString family = preferredFamily(); !family.isEmpty()) {
        font.setFamily(family);
    }
    font.setPointSize(basePointSize);
    QApplication::setFont(font);

    QFile sheet(u":/style/wx.qss"_s);
    // If the sheet cannot be opened, the style and font set above stay in force.
    if (sheet.open(QIODevice::ReadOnly)) {
        app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    }
}

QIcon icon(const QString &name)
{
    const QIcon themed = QIcon::fromTheme(name);
    return themed.isNull() ? drawnIcon(name) : themed;
}

} // namespace style

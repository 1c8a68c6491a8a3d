// The search field and the query button that the member screens' query rows share.
#pragma once

#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

namespace members {

inline const QString memberSearchHint = QStringLiteral("可以输入会员编号、姓名、姓名简码进行查询");

// A search field named `name` with its hint (none when empty).
QLineEdit *searchField(QWidget *parent, const QString &name, const QString &hint = memberSearchHint);
// A button named `name` captioned "查询", or `caption` when given.
QPushButton *queryButton(QWidget *parent, const QString &name, const QString &caption = {});

} // namespace members

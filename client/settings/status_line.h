// The line under a settings list that names its keys ("  F2-添加 … Esc-退出").
#pragma once

#include <QLabel>

namespace settings {

inline QLabel *statusLine(QWidget *parent, const QString &text)
{
    auto *line = new QLabel(text, parent);
    line->setObjectName(QStringLiteral("RzStatusBar1"));
    line->setFrameShape(QFrame::StyledPanel);
    return line;
}

} // namespace settings

// The add/edit dialog shared by the repair category and fault description lists: one field
// (AdvEdit1), optionally the default box, "保存" and "退出". Tag 0 adds, 1 edits the entry the
// subclass names; OK means the server took the entry, and the caller reads AdvEdit1 (trimmed).
#pragma once

#include "repair/repair_code_lists.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace repair {

class CodeEntryDialog : public QDialog
{
    Q_OBJECT

public:
    int Tag = 0; // 0 adds, 1 edits

    QLineEdit *AdvEdit1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // 保存
    QPushButton *BitBtn2 = nullptr; // 退出

    void BitBtn1Click();
    // The text saved, trimmed.
    QString entry() const;

protected:
    CodeEntryDialog(CodeKind kind, const QString &objectName, QCheckBox *defaultBox, QWidget *parent);

    // The entry being edited (Tag 1).
    virtual QString editedEntry() const = 0;
    // Sends the trimmed text to the server; true when it was taken.
    virtual bool write(const QString &old, const QString &text) = 0;

private:
    CodeKind m_kind;
};

} // namespace repair

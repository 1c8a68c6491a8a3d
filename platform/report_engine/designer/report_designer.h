// The template designer: the bands and objects of one template file on a page, placed, moved and
// resized with the mouse, edited in a property panel, saved back to the same file.
//
// The designer only ever writes the file it was opened on. A file that does not exist opens as an
// empty template that is saved under that name; a file that cannot be read is kept as "<name>.bak"
// before the first save replaces it. Closing the designer drops unsaved edits; the file keeps what
// was saved last.
#pragma once

#include "../report_template.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QFontComboBox;
class QGroupBox;

namespace platform::report_engine {

class BandItem;
class ObjectItem;

class ReportDesigner : public QDialog
{
    Q_OBJECT

public:
    explicit ReportDesigner(QWidget *parent = nullptr);
    ~ReportDesigner() override;

    // Opens the file; returns false when it existed but could not be read (the designer then holds an
    // empty template and says why in statusText()). A missing file is not a failure.
    bool open(const QString &path);
    bool save(QString *error = nullptr);
    QString path() const { return m_path; }
    QString statusText() const;
    const ReportTemplate &reportTemplate() const { return m_report; }
    bool isModified() const { return m_modified; }

    // What the calling print routine provides, offered for insertion.
    void setVariables(const QStringList &names);
    void setFields(const QString &source, const QStringList &fields);

    // Editing, also used by the toolbar.
    void addObject(ObjectKind kind, const QString &text = QString());
    void addBand(BandKind kind);
    void deleteSelection();
    void selectObject(int band, int object);
    void selectBand(int band);
    ObjectItem *objectItem(int band, int object) const;
    int selectedBand() const { return m_band; }
    int selectedObject() const { return m_object; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildUi();
    void rebuildScene();
    void layoutBands();
    void showProperties();
    void applyProperties();
    void insertName(const QString &expression);
    void setStatus(const QString &text);
    void markModified();
    ReportObject *currentObject();

    ReportTemplate m_report;
    QString m_path;
    bool m_modified = false;
    bool m_backupBeforeSave = false;
    bool m_loadingPanel = false;
    int m_band = -1;
    int m_object = -1;

    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;
    QList<BandItem *> m_bandItems;
    QLabel *m_status = nullptr;
    QListWidget *m_variableList = nullptr;
    QListWidget *m_fieldList = nullptr;
    QHash<QString, QStringList> m_fields;

    QGroupBox *m_objectGroup = nullptr;
    QPlainTextEdit *m_textEdit = nullptr;
    QFontComboBox *m_fontBox = nullptr;
    QDoubleSpinBox *m_sizeBox = nullptr;
    QCheckBox *m_boldBox = nullptr;
    QComboBox *m_alignBox = nullptr;
    QCheckBox *m_frameBoxes[4] = {};
    QDoubleSpinBox *m_lineWidthBox = nullptr;
    QLineEdit *m_formatEdit = nullptr;
    QCheckBox *m_wrapBox = nullptr;
    QCheckBox *m_stretchBox = nullptr;
    QComboBox *m_barcodeBox = nullptr;
    QDoubleSpinBox *m_geometry[4] = {};

    QGroupBox *m_bandGroup = nullptr;
    QDoubleSpinBox *m_bandHeight = nullptr;
    QComboBox *m_bandSource = nullptr;
    QLineEdit *m_bandCondition = nullptr;
    QCheckBox *m_bandStretch = nullptr;

    QComboBox *m_paperBox = nullptr;
};

} // namespace platform::report_engine

#pragma once
// Formdir, "フォルダを開く": lists the installed skin packages and opens the
// chosen one in the editor. Not modal; one instance; closed (and deleted)
// once a package is open or on Cancel.

#include <QDialog>

class QListWidget;
class QPushButton;

namespace kirimo {

class Formmein;

class Formdir : public QDialog
{
    Q_OBJECT
public:
    explicit Formdir(Formmein *editor);

    // Lists the packages afresh (no row selected), centres the dialog on the
    // screen and shows it.
    void showCentred();
    // Open: the selected package into the editor, then the dialog closes.
    // Without a selection nothing happens; a package whose set.ini cannot be
    // read is told and the dialog stays open.
    bool openSelected();

private:
    void fillList();

    Formmein *m_editor;
    QListWidget *m_list;
    QPushButton *m_open;
    QPushButton *m_cancel;
};

} // namespace kirimo

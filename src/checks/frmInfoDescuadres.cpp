/*
 * Modal report window for the mismatch sentences. Muestra puts the lead text and the sentences in
 * place, gives the only button the focus and centres the window on the main window; the caller
 * then shows it.
 */
#include "checks/frmInfoDescuadres.h"
#include "ui_frmInfoDescuadres.h"

#include "controls/IUControles.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

frmInfoDescuadres::frmInfoDescuadres(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(new Ui::frmInfoDescuadres)
{
    ui->setupUi(this);
    setWindowModality(Qt::ApplicationModal);
    // The warning icon is drawn at the style's message-box icon size.
    const int lado = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    ui->imgIcono->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(lado, lado));
    // The only button closes the window, with Enter as with Escape.
    connect(ui->cmdAceptar, &QPushButton::clicked, this, &QDialog::accept);
    // The window keeps the size set in its form and cannot be resized.
    setFixedSize(size());
}

frmInfoDescuadres::~frmInfoDescuadres() = default;

void frmInfoDescuadres::Muestra(const QString& sLead, const QString& sDescuadres)
{
    ui->lblMsj->setText(sLead);
    QString t = sDescuadres;
    // The sentences arrive with CR LF line ends and are turned into LF before they go into the
    // plain-text box.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ui->tbbDesc->setPlainText(t);
    ui->cmdAceptar->setFocus();
    centra();
}

void frmInfoDescuadres::centra()
{
    IUControles::CentraEnPrincipal(this);
}

#pragma once
// The applicant entity's header at the top of the dossier's windows: a frame
// "1. Entidad solicitante" with the entity's name and tax identifier, read-only, taken from
// the application context when the control is created.

#include <QString>
#include <QWidget>

class QLineEdit;

class ctlCabEnt : public QWidget {
    Q_OBJECT
public:
    explicit ctlCabEnt(QWidget* parent = nullptr);

    QString Nom() const;
    QString NIF() const;

    // Reads the entity of the context again.
    void Refresca();

private:
    QLineEdit* tbbEnt_;
    QLineEdit* tbbNIF_;
};

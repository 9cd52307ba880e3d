#pragma once
// A programme code with its project codes (projects integrated from an executing entity).

#include <QString>
#include <QStringList>

class clsProgr {
public:
    QString Cod;
    // Project codes, empty until filled.
    QStringList& Proyectos() { return proyectos_; }
    const QStringList& Proyectos() const { return proyectos_; }

private:
    QStringList proyectos_;
};

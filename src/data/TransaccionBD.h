#pragma once
// A transaction of a connection held by a scope: begun when the guard is made, committed only
// by Confirma, rolled back when the guard goes out of scope without it (an early return, an
// exception, a report that unwinds the stack).
//
//   TransaccionBD t(*gConexion);
//   if (AccesoBD::EjecutaSQL(...) != 0)
//       return 1;            // rolled back here
//   ...
//   t.Confirma();            // committed
//
// Guards nest like the connection's transactions (each one is a level). The connection must
// outlive the guard; a connection closed meanwhile has already rolled the level back, and the
// guard then does nothing.

class clsConexion;

class TransaccionBD {
public:
    explicit TransaccionBD(clsConexion& conexion);
    ~TransaccionBD();
    TransaccionBD(const TransaccionBD&) = delete;
    TransaccionBD& operator=(const TransaccionBD&) = delete;

    // Commits the level; false when nothing was committed: the level was already committed or
    // rolled back (or the connection closed meanwhile, which rolled it back), or the commit met
    // a condition the user can meet (busy, full disk, read-only...), which has then been told
    // and rolled back. Any other failure of the commit is passed on to the caller and the level
    // is rolled back by the destructor. A caller that reports success checks the answer.
    [[nodiscard]] bool Confirma();
    // Rolls the level back now.
    void Deshace();
    // Whether the level is still open (neither committed nor rolled back).
    bool Activa() const { return activa_; }

private:
    // Whether the connection still holds this guard's level.
    bool nivelVigente() const;

    clsConexion& conexion_;
    int nivel_ = 0;
    bool activa_ = false;
};

#pragma once
// Each level's own steps of the common save and delete sequences (SecuenciaGuardado): its
// validation, what its save writes inside the transaction, what its deletion removes.
//
// Entity: the dates of its window and, for a new entity, a tax identifier not yet in ENT; its
// lock taken before its rows are written. Dossier: DelExp + InsExp, keeping the stored columns
// no open window writes; deletion takes its programmes, projects and every section's rows.
// Programme and project: the first save takes the element's code afresh and its lock inside
// the transaction (two machines creating one at the same moment get different codes), and
// gives both back when the save is rolled back; a programme checks its management costs
// (at most 9% of each year's requested total), a project its beneficiaries (section 6 equal
// to 5.5.1); a saved or deleted project rolls its programme up.

#include "context/SecuenciaGuardado.h"

class clsDatSolic;

namespace PasosNivelSesion {

PasosNivel Entidad(clsDatSolic& dat);
PasosNivel Expediente(clsDatSolic& dat);
// The programme's and the project's steps share what a first save has to give back.
void ProgramaYProyecto(clsDatSolic& dat, PasosNivel& progr, PasosNivel& proy);

// The validations, also asked on their own.
bool DatosEntOK(clsDatSolic& dat);
bool DatosExpOK();
bool DatosProgrOK(clsDatSolic& dat);
bool DatosProyOK();

} // namespace PasosNivelSesion

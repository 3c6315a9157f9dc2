#pragma once

// The basis of the document duty on the transfer of a property.

// TypeSkifte: 0 distribution from an undivided estate, 1 settlement of a
// deceased's estate, any other value another transfer. Results are whole
// thousands of kroner, never negative; Grunnlag is -1 for kind 0 or 1
// without heirs (Grunnlag1 and Grunnlag2 are then 0).
void Dokumentavgiftsgrunnlag(int TypeSkifte, int Verdi, int AntKjopere, int AntArvinger, bool Aasete, bool Utarving,
                             bool Livsarving, double &Grunnlag, double &Grunnlag1, double &Grunnlag2);

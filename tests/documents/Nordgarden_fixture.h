#pragma once

// The demo case "Nordgarden": a married seller whose spouse sells with her,
// a buyer with a cohabitant, two properties, a purchase sum, and two other
// persons who waive their allodial rights. Every field code of the shipped
// documents gets a value that shows which rule ran.

#include <QStringList>

namespace tb::test {

inline QStringList nordgardenSentral()
{
    return {
        "101=Nordgarden",
        "102=Åse",
        "103=01017012345",
        "104=Gift",
        "110=Nordgarden",
        "111=Øystein",
        "112=02026954321",
        "114=  .  .    ",
        "116=True",
        "118=50",
        "119=True",
        "120=Felleseie",
        "121=Nordgardsvegen 5",
        "122=2640",
        "140=True",
        "201=Bø",
        "202=Kåre",
        "203=03039011223",
        "204=Samboer",
        "216=False",
        "221=Storgata 12",
        "222=0125",
        "300=Nordgarden,12,3,,,1/2,Nordgardsvegen 5,2640,VINSTRA,3436,Nord-Fron,7,,5,Skatteetaten,",
        "301=Bakkeli,12,7,1,,,,2640,VINSTRA,3436,Nord-Fron,,,,,",
        "353=True",
        "356=Kjøper",
        "358=05.mars 2025",
        "360=Ektepakt av 1.1.2001",
        "400=Nordgarden,Sigrid,Lia 3,2640,,,,,1,True,False,",
        "401=Nordgarden,Håkon,Fjellvegen 9,7340,,,,,2,True,True,",
        "501=1",
        "502=100000",
        "507=2",
        "512=1234",
        "513=2000000",
        "514=1250000",
        "515=300000",
        "523=25000",
        "526=50000",
        "561=True",
        "570=45000",
        "608=3",
        "610=Sparebanken Hedmark",
        "SI.VurderingArvGave.Arv=400000",
        "SI.VurderingArvGave.Gave=600000",
    };
}

} // namespace tb::test

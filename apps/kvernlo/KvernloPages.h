#pragma once

// Wires the parts of Kvernlo together: the container's pages, the case
// window's way back to the register and the web-service client behind the
// settings object. Called once at start, before the container is made.
void RegistrerKvernloSider();
// The case window as the container's page 2, with its pages and its way back
// to page 1.
void RegistrerSakVindu();
// The document-choice dialog behind "Nytt tunbytte" and "Dokumenter i tunbyttet".
void RegistrerDokumentValg();
// The settings object sends the office address through the web-service client.
void RegistrerKontorSender();
// The set-up window registers and removes users through the web-service client.
void RegistrerBrukerTjeneste();
// The land-register search: the start menu's free search, the property
// list's download, the extracts and map pages and the register's usage log.
void RegistrerGrunnbokSok();

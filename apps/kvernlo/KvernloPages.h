#pragma once

// Wires the parts of Kvernlo together: the container's pages, the case
// window's way back to the register and the web-service client behind the
// settings object. Called once at start, before the container is made.
void RegistrerKvernloSider();
// The case window as the container's page 2, with its way back to page 1.
void RegistrerSakVindu();
// The pages of the case window that live outside it.
void RegistrerSakSider();
// The settings object sends the office address through the web-service client.
void RegistrerKontorSender();

#pragma once

// The document engine: an in-process object model over .docx packages.
#include "EOleException.h"
#include "EngineConfig.h"
#include "OpenDocumentRegistry.h"
#include "WordApplication.h"
#include "WordCollections.h"
#include "WordConstants.h"
#include "WordDocument.h"
#include "WordRange.h"

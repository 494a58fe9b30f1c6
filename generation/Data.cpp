/*
 * Defines the shared module pointer, null at start, and the module's constructor.
 */
#include "Data.h"

TModule* Module = nullptr;

TModule::TModule(TComponent* Owner) : TDataModule(Owner) {}

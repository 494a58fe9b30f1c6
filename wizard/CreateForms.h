#pragma once
// Creates the wizard's forms in the application's order: page 1 first, as the
// main form, then Module, then pages 2 and 3. The program and the wizard's
// tests both call it, so the tests run the order that the users get.
void CreateWizardForms();

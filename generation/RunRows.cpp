/*
 * Picks the run's row maker; a texture wins over a texture map when both are set.
 */
#include "RunRows.h"

#include "RandomDot.h"
#include "TextureMapped.h"
#include "Textured.h"

std::unique_ptr<StereogramRows> RunRows(TModule& module) {
    if (module.UseTexture) return TexturedRows(module);
    if (module.Pattern.textureMap) return TextureMappedRows(module);
    return RandomDotRows(module);
}

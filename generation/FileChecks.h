#pragma once
// The check of the chosen files that the wizard's first page makes, and that
// the command line makes too: what each file gives the state, and the lines
// that name the problems found.
#include "AnsiString.h"
#include "Data.h"

// A depth map that is a BMP yielding an image sets DepthMapOk, DepthMapPath
// and the picture's size; DepthMap holds nothing afterwards, since the run
// loads the file again. False, and nothing set, otherwise.
bool CheckDepthMap(TModule& module, const AnsiString& path);

// A texture that is a BMP yielding an image is loaded into Texture and sets
// UseTexture and TexturePath; false, and neither flag nor name set, otherwise.
bool CheckTexture(TModule& module, const AnsiString& path);

extern const AnsiString kDepthMapProblem;
extern const AnsiString kResultPathProblem;
AnsiString TextureTooShortProblem(int textureHeight, int depthMapHeight);

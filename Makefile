# make run   builds the program and makes the sample stereogram
# make test  builds and runs every test, then again under the sanitizers, then
#            the Windows build's under Wine (the installer's too), then fuzzes
#            each reader (BMP, PNG, JPEG, TGA, PGM/PPM), the PNG writer and the
#            reveal for a few seconds
# make bench times the engine's stages, the command line's frames and reveal,
#            and the whole command beside a peer and beside the Windows
#            build's under Wine
# make fuzz  fuzzes each of them for longer (FUZZ_SECONDS each, default 120)
# make package builds the Debian package build/stereogram_<version>_amd64.deb
# make windows cross-builds for Windows into build-windows/ (installs mingw-w64
#            and Wine first; the samples come from the Linux build) and zips it
#            with a readme and the licences: build-windows/stereogram-windows.zip
# make msi   the Windows installer, build-windows/stereogram.msi (Debian's wixl)
# make docs  draws the README's command-line pictures into docs/beyond
BUILD := build
ASAN_BUILD := build-asan
WINDOWS_BUILD := build-windows
JOBS := $(shell nproc)
FUZZ_SECONDS := 120

.PHONY: deps build run test test-asan test-windows bench fuzz docs package windows msi clean

deps:
	@bash tools/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@cd $(BUILD)/bin && ./stereogram deepmaps/cup.bmp rendered/cup.bmp
	@echo "The stereogram is in $(BUILD)/bin/rendered/cup.bmp"
	@if [ -n "$$DISPLAY" ]; then $(BUILD)/bin/stereogram-wizard; fi

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-windows
	@echo "Fuzzing the readers, the PNG writer and the reveal for 4 seconds each"
	@JOBS=$(JOBS) bash tests/fuzz/run.sh 4 >$(BUILD)/fuzz.log 2>&1 || { tail -40 $(BUILD)/fuzz.log; exit 1; }

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

test-windows: msi
	@cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build windows
	@$(BUILD)/bin/engine_bench
	@$(BUILD)/bin/cli_bench
	@bash bench/compare.sh $(BUILD)/bin $(WINDOWS_BUILD)/bin

fuzz: deps
	@JOBS=$(JOBS) bash tests/fuzz/run.sh $(FUZZ_SECONDS)

docs: build
	@bash tools/beyond-images.sh $(BUILD)/bin docs/beyond

package: build
	@cd $(BUILD) && cpack

# The sample pictures are the Linux build's: mingw's libm draws them a byte apart.
windows: build
	@bash tools/install-deps.sh windows
	@cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@rm -rf $(WINDOWS_BUILD)/bin/deepmaps $(WINDOWS_BUILD)/bin/textures
	@cp -r $(BUILD)/bin/deepmaps $(BUILD)/bin/textures $(WINDOWS_BUILD)/bin/
	@rm -rf $(WINDOWS_BUILD)/tests/deepmaps $(WINDOWS_BUILD)/tests/textures
	@cp -r $(BUILD)/bin/deepmaps $(BUILD)/bin/textures $(WINDOWS_BUILD)/tests/
	@bash packaging/windows/downloads.sh zip $(WINDOWS_BUILD) >/dev/null
	@echo "The Windows programs are in $(WINDOWS_BUILD)/bin, and zipped in $(WINDOWS_BUILD)/stereogram-windows.zip"

msi: windows
	@bash packaging/windows/downloads.sh msi $(WINDOWS_BUILD) $(BUILD) >/dev/null
	@echo "The Windows installer is $(WINDOWS_BUILD)/stereogram.msi"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WINDOWS_BUILD) build-fuzz

# make run   builds the program and makes the sample stereogram
# make test  builds and runs every test, then again under the sanitizers, then
#            the Windows build's under Wine (the installer's too), then the
#            arm64 build's under qemu-user, then fuzzes each reader (BMP, PNG,
#            JPEG, TGA, PGM/PPM), the PNG writer and the reveal for a few seconds;
#            the page in headless Chromium after the Linux suites;
#            one part alone: make test-linux, test-web, test-asan,
#            test-windows, test-arm64 or test-fuzz
# make bench times the engine's stages, the command line's frames and reveal,
#            and the whole command beside a peer and beside the Windows
#            build's under Wine
# make bench-web times the page's engine in headless Chromium, threaded and
#            on one thread, beside the native command line (2000² and 4000²)
# make fuzz  fuzzes each of them for longer (FUZZ_SECONDS each, default 120)
# make package builds the Debian package build/stereogram_<version>_amd64.deb
# make windows cross-builds for Windows into build-windows/ (installs mingw-w64
#            and Wine first; the samples come from the Linux build) and zips it
#            with a readme and the licences: build-windows/stereogram-windows.zip
# make msi   the Windows installer, build-windows/stereogram.msi (Debian's wixl)
# make arm64 cross-builds for arm64 Linux into build-arm64/ (installs the
#            aarch64 compiler, qemu-user and the arm64 libraries first; the
#            samples come from the x86-64 build) and packages it
#            build-arm64/stereogram_<version>_arm64.deb
# make web  builds the page into build-web/site (installs emscripten and
#            chromium first; the samples come from the Linux build): the engine
#            in WebAssembly, threaded and on one thread, with its page
# make web-serve serves that page on 127.0.0.1:8024, cross-origin isolated
# make verify-depths proves the depth arithmetic equal to the x87 unit's for
#            every colour at every Quality (minutes, on all cores)
# make docs  draws the README's command-line pictures into docs/beyond
BUILD := build
ASAN_BUILD := build-asan
WINDOWS_BUILD := build-windows
ARM64_BUILD := build-arm64
WEB_BUILD := build-web
# Debian's em++ finds its optimiser's acorn there when the Node on the path
# is not Debian's own.
WEB_ENV := NODE_PATH=/usr/share/nodejs
JOBS := $(shell nproc)
FUZZ_SECONDS := 120

.PHONY: deps build run test test-linux test-web test-asan test-windows test-arm64 test-fuzz verify-depths bench bench-web fuzz docs package web web-serve windows msi arm64 clean

deps:
	@bash tools/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@cd $(BUILD)/bin && ./stereogram deepmaps/cup.bmp rendered/cup.bmp
	@echo "The stereogram is in $(BUILD)/bin/rendered/cup.bmp"
	@if [ -n "$$DISPLAY" ]; then $(BUILD)/bin/stereogram-wizard; fi

# One part after the other, each stopping the run at its first failure.
test:
	@$(MAKE) --no-print-directory test-linux
	@$(MAKE) --no-print-directory test-web
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-windows
	@$(MAKE) --no-print-directory test-arm64
	@$(MAKE) --no-print-directory test-fuzz

test-linux: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

test-windows: msi
	@cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS)

# The suites case by case, the command line and the wizard, each under qemu-user.
test-arm64: arm64
	@cd $(ARM64_BUILD) && ctest --output-on-failure -j $(JOBS)

# The log beside the Linux build; only its end is shown when a fuzzer fails.
test-fuzz: deps
	@mkdir -p $(BUILD)
	@echo "Fuzzing the readers, the PNG writer and the reveal for 4 seconds each"
	@JOBS=$(JOBS) bash tests/fuzz/run.sh 4 >$(BUILD)/fuzz.log 2>&1 || { tail -40 $(BUILD)/fuzz.log; exit 1; }

verify-depths: build
	@$(BUILD)/bin/verify_depths

bench: build windows
	@$(BUILD)/bin/engine_bench
	@$(BUILD)/bin/cli_bench
	@bash bench/compare.sh $(BUILD)/bin $(WINDOWS_BUILD)/bin

bench-web: web
	@cd tests/web && npm ci --no-audit --no-fund >/dev/null
	@node bench/web_bench.js $(BUILD)/bin $(WEB_BUILD)/site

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

# The samples and the icon are the x86-64 build's: one set of pictures for
# every processor.
arm64: build
	@bash tools/install-deps.sh arm64
	@cmake -S . -B $(ARM64_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake >/dev/null
	@cmake --build $(ARM64_BUILD) -j $(JOBS)
	@cd $(ARM64_BUILD) && cpack >/dev/null
	@echo "The arm64 programs are in $(ARM64_BUILD)/bin, packaged in $$(ls $(ARM64_BUILD)/*_arm64.deb)"

# The two engines, each its own build tree, and the static folder of the page.
web: build
	@bash tools/install-deps.sh web
	@for threads in OFF ON; do \
	  $(WEB_ENV) cmake -S . -B $(WEB_BUILD)/threads-$$threads -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DWEB_THREADS=$$threads >/dev/null && \
	  $(WEB_ENV) cmake --build $(WEB_BUILD)/threads-$$threads -j $(JOBS) || exit 1; \
	done
	@rm -rf $(WEB_BUILD)/site && mkdir -p $(WEB_BUILD)/site/samples
	@cp web/index.html web/page.js web/worker.js web/style.css $(WEB_BUILD)/threads-OFF/bin/engine.* \
	  $(WEB_BUILD)/threads-ON/bin/engine-threads.* $(WEB_BUILD)/site/
	@cp $(BUILD)/bin/deepmaps/cup.bmp $(BUILD)/bin/textures/02.bmp $(WEB_BUILD)/site/samples/
	@echo "The page is in $(WEB_BUILD)/site"

# The page in Debian's chromium, against the Linux command line.
test-web: web
	@cd tests/web && npm ci --no-audit --no-fund >/dev/null && node --test

web-serve: web
	@node web/serve.js $(WEB_BUILD)/site 8024

msi: windows
	@bash packaging/windows/downloads.sh msi $(WINDOWS_BUILD) $(BUILD) >/dev/null
	@echo "The Windows installer is $(WINDOWS_BUILD)/stereogram.msi"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WINDOWS_BUILD) $(ARM64_BUILD) $(WEB_BUILD) build-fuzz

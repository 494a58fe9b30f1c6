# make run   builds the program and makes the sample stereogram
# make test  builds and runs every test, then again under the sanitizers
BUILD := build
ASAN_BUILD := build-asan
JOBS := $(shell nproc)

.PHONY: deps build run test test-asan bench fuzz clean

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

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

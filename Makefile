# Convenience front end over CMake; see README.md.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build test run bench clean

deps:
	bash tools/install-deps.sh

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j$(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

run: build
	bash tools/run-demo.sh $(BUILD)

bench: build
	bash bench/run-bench.sh $(BUILD)

clean:
	rm -rf $(BUILD)

# The two commands of README.md: `make run` builds and starts trvl in the
# current directory, `make test` builds and runs every test. Both first check
# the Debian packages the build needs and install the missing ones when run
# as root (otherwise they name them and stop). `make install` installs the
# build under PREFIX (and DESTDIR), `make package` makes the Debian package.
# `make fuzz` builds the fuzz targets of fuzz/ with clang and runs each for
# FUZZ_SECONDS; `make test-clang` builds the whole tree with clang and runs
# the unit tests. The browser side's npm packages (web/package-lock.json) are
# installed into web/node_modules with `npm ci` when they are missing or
# older than the lock.

PACKAGES := cmake ninja-build g++ pkg-config libncurses-dev libgtest-dev libgmock-dev \
            libbenchmark-dev libvterm-dev libdeflate-dev zlib1g-dev libcups2-dev \
            poppler-utils qpdf cups cups-client cups-bsd fonts-dejavu-core \
            libcairo2-dev libpng-dev libcli11-dev nlohmann-json3-dev rapidjson-dev libical-dev libxml2-dev libfontconfig-dev \
            dpkg-dev file man-db desktop-file-utils locales clang libclang-rt-14-dev python3-jsonschema \
            lintian mandoc librsvg2-bin \
            libboost1.81-dev libboost-url1.81-dev libssl-dev openssl nodejs chromium wrk
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
CLANG_BUILD := build-clang
# How long each fuzz target runs in `make fuzz`, in seconds.
FUZZ_SECONDS ?= 60
JOBS := $(shell nproc 2>/dev/null || echo 2)
# CI sets WERROR=ON, so that a warning fails the build.
WERROR ?= OFF
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: run test test-clang setup build bench fuzz install package clean

setup:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	  else \
	    echo "Missing Debian packages:$$missing"; \
	    echo "Install them with: sudo apt-get install$$missing"; \
	    exit 1; \
	  fi; \
	fi
	@# Debian's npm, unless the nodejs installed brings its own.
	@if ! command -v npm >/dev/null; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm; \
	  else \
	    echo "Missing Debian package: npm"; echo "Install it with: sudo apt-get install npm"; exit 1; \
	  fi; \
	fi
	@if [ ! -f web/node_modules/.package-lock.json ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then \
	  echo "npm ci in web/"; (cd web && npm ci --no-audit --no-fund --loglevel=error); \
	fi

build: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIVELO_WERROR=$(WERROR) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target trvl trvlmod2 trvlmod3
	$(BUILD)/trvl

test: build
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRIVELO_SANITIZE=ON -DTRIVELO_BENCH=OFF -DTRIVELO_WERROR=$(WERROR) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L unit

# The same sources through the other compiler, whose warnings differ.
test-clang: setup
	cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DTRIVELO_WERROR=$(WERROR) >/dev/null
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS) -L unit

# One table of the speed and memory figures, each beside its goal; the other
# programs in bench/ (*_bench) give more detail and run on their own.
bench: build
	@$(BUILD)/bench/figures

fuzz: setup
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DTRIVELO_FUZZ=ON -DTRIVELO_TESTS=OFF -DTRIVELO_BENCH=OFF -DTRIVELO_WERROR=$(WERROR) >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: build
	cd $(BUILD) && cpack

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(CLANG_BUILD)

# The two commands of the README. Each installs what is missing, configures
# and builds; then runs the game or the tests.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
# Only a guard against a hang: the cases that walk every screen take a
# minute alone and several on a machine busy with other builds.
TEST_TIMEOUT ?= 600

HEADLESS_ENV = SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy VERDALIA_HEADLESS=1 \
	XDG_RUNTIME_DIR=$${XDG_RUNTIME_DIR:-/tmp}

# Another build's media folder, used instead of making one (see CMakeLists.txt).
MEDIA_FROM ?=

FUZZ_TIME ?= 120
FUZZ_LONG_TIME ?= $(shell echo $$((3 * $(FUZZ_TIME))))
FUZZ_JOBS ?= $(JOBS)

.PHONY: run test build deps configure fuzz gallery

run: build
	cd $(BUILD) && ./verdalia

test: build
	cd $(BUILD) && $(HEADLESS_ENV) ctest --output-on-failure --no-tests=error -j$(JOBS) --timeout $(TEST_TIMEOUT)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

# A picture of every screen, window and campaign level's field, with the
# layout faults seen on each, in $(BUILD)/gallery/; levels shared out over
# JOBS games at once.
gallery: configure
	cmake --build $(BUILD) -j$(JOBS) --target screen_gallery
	rm -rf $(BUILD)/gallery && mkdir -p $(BUILD)/gallery
	cd $(BUILD) && status=0; pids=; \
	for part in $$(seq 0 $$(($(JOBS) - 1))); do \
	  $(HEADLESS_ENV) ./tests/screen_gallery gallery $$part $(JOBS) & pids="$$pids $$!"; \
	done; \
	for pid in $$pids; do wait $$pid || status=1; done; \
	cat gallery/faults.*.txt > gallery/faults.txt; rm -f gallery/faults.*.txt; \
	echo "$$(ls gallery/*.png | wc -l) pictures in $(BUILD)/gallery, $$(wc -l < gallery/faults.txt) layout faults in gallery/faults.txt"; \
	exit $$status

configure: deps
	cmake -S . -B $(BUILD) -DMEDIA_FROM="$(MEDIA_FROM)" $(CMAKE_FLAGS)

deps:
	bash scripts/install-deps

# Builds the fuzz targets into build-fuzz/ and runs each for FUZZ_TIME
# seconds (the level and save targets FUZZ_LONG_TIME), FUZZ_JOBS at a time.
fuzz:
	bash scripts/install-deps fuzz
	FUZZ_TIME=$(FUZZ_TIME) FUZZ_LONG_TIME=$(FUZZ_LONG_TIME) FUZZ_JOBS=$(FUZZ_JOBS) JOBS=$(JOBS) MEDIA_FROM="$(MEDIA_FROM)" bash scripts/fuzz

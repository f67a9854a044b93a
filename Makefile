# The set-up commands of the README. Everything else is CMake.
BUILD ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
# WERROR=ON: compiler warnings fail the build (CI's `make test`); kept in
# $(BUILD) until given again.
WERROR ?=

# Sanitizer builds: their own folders, optimised with debug information so
# their reports name files and lines.
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
SANITIZE_TYPE ?= RelWithDebInfo
# The fuzz build (clang, libFuzzer, both sanitizers) and how long each fuzz
# test runs in `make fuzz`.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 120
# Tests `make sanitize` leaves out, as a ctest regular expression (empty: it
# runs every test). None: the OCR engine, opened with RTLD_DEEPBIND
# elsewhere, is opened without it in sanitizer builds (the sanitizers'
# runtimes refuse deep binding), so its tests run here too.
SANITIZE_EXCLUDE ?=
# The threaded tests `make tsan` runs (workspacelist: the listing thread hands
# pages to the rows of the workspace list; settingswhilescanning: the settings
# change while the processing thread names and writes pages, imports files
# and removes a batch's cache; outputnaming: names taken on several threads
# and while a folder does not answer; workerthreads: work done where no
# thread can be had).
TSAN_TESTS ?= tst_(bookjobs|capturethread|cameralifetime|camerafacade|framepipeline|autoscan|capturelayer|v4l2family|realcamera|imagetansformthread|mainframe|workspacelist|singleinstance|crashhandler|globalhandler|wirelink|scanrig|watermark|settingswhilescanning|outputnaming|workerthreads)

# An error of either sanitizer fails its test. Leaks are reported except for
# the ones wholly inside system libraries listed in the suppression file.
# Tests that preload a library of their own into a program put it ahead of
# the sanitizer's runtime, which is allowed here. An allocation too big to
# make fails as it does without the sanitizer, so the code that reports it runs.
ASAN_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:verify_asan_link_order=0:allocator_may_return_null=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp:print_suppressions=0
# ThreadSanitizer's reports go to files, one a process, in $(TSAN_BUILD)/tsan/;
# a test fails only on its own checks, or when it ends before its totals
# (the runtime's own end of a process exits with 0 here: run-test.sh).
TSAN_REPORTS = $(CURDIR)/$(TSAN_BUILD)/tsan
TSAN_ENV = TSAN_OPTIONS=halt_on_error=0:exitcode=0:second_deadlock_stack=1:history_size=4:log_path=$(TSAN_REPORTS)/report \
	OMP_NUM_THREADS=1

.PHONY: run test deps configure build clean sanitize tsan fuzz translations install-udev-rule check-format

run: build
	$(BUILD)/bin/kestavon-scanner

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

deps:
	@scripts/install-deps.sh

# Every C++ file as clang-format leaves it (fix one: clang-format -i <file>).
check-format: deps
	@scripts/check-format.sh

configure: deps
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then \
	  cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(if $(WERROR),-DKV_WERROR=$(WERROR)); \
	elif [ -n "$(WERROR)" ]; then \
	  cmake $(BUILD) -DKV_WERROR=$(WERROR); \
	fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# A scanner's lights and laser ride on its roll control, which uvcvideo
# shows only once mapped: the mapping tool and the udev rule that runs it
# when a scanner is plugged (as root).
UDEV_RULES_DIR ?= /etc/udev/rules.d
ROLLMAP_DIR ?= /usr/local/libexec/kestavon
install-udev-rule: build
	install -d $(ROLLMAP_DIR)
	install -m 0755 $(BUILD)/bin/kvcapture_rollmap $(ROLLMAP_DIR)/kvcapture_rollmap
	sed 's|KVROLLMAP|$(ROLLMAP_DIR)/kvcapture_rollmap|' platform/capture/udev/70-kestavon-scanner.rules \
	  > $(UDEV_RULES_DIR)/70-kestavon-scanner.rules
	-udevadm control --reload-rules
	-udevadm trigger --subsystem-match=video4linux --action=add

# The translation catalogues in src/lang take the program's current texts
# (new ones unfinished, gone ones dropped); a developer step, not a build one.
translations: configure
	cmake --build $(BUILD) --target translations

sanitize: deps
	@if [ ! -f $(ASAN_BUILD)/CMakeCache.txt ]; then \
	  cmake -S . -B $(ASAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=$(SANITIZE_TYPE) -DKV_SANITIZE=address; \
	fi
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(ASAN_ENV) ctest --output-on-failure -j $(JOBS) \
	  $(if $(SANITIZE_EXCLUDE),-E '$(SANITIZE_EXCLUDE)')

# Every fuzz target (tests/fuzz) runs FUZZ_SECONDS from its seed corpus, a
# target with a run on short inputs once more on long ones; a fault fails
# it, and the input is kept in $(FUZZ_BUILD)/fuzz-findings/.
fuzz: deps
	@if [ ! -f $(FUZZ_BUILD)/CMakeCache.txt ]; then \
	  CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=$(SANITIZE_TYPE) -DKV_FUZZ=ON; \
	fi
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	cd $(FUZZ_BUILD) && KV_FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --output-on-failure -j $(JOBS)

tsan: deps
	@if [ ! -f $(TSAN_BUILD)/CMakeCache.txt ]; then \
	  cmake -S . -B $(TSAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=$(SANITIZE_TYPE) -DKV_SANITIZE=thread; \
	fi
	cmake --build $(TSAN_BUILD) -j $(JOBS)
	rm -rf $(TSAN_REPORTS) && mkdir -p $(TSAN_REPORTS)
	cd $(TSAN_BUILD) && $(TSAN_ENV) ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'; \
	  status=$$?; \
	  echo "ThreadSanitizer: $$(ls $(TSAN_REPORTS) | wc -l) report files in $(TSAN_REPORTS) (see the README)"; \
	  exit $$status

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)

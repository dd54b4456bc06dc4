# Reads the scores that scores_in_r.sh wrote, in every format, and checks them
# in R: the same values and missing values (NA) in CSV, TSV, Excel and SPSS;
# the SPSS labels; the frozen Excel header; the residuals against lm() and
# MASS::rlm(); the subject sums against the story rows; PSPP's reading.
suppressPackageStartupMessages({
    library(haven)
    library(readxl)
    library(MASS)
})

args <- commandArgs(trailingOnly = TRUE)
out <- args[1]
failures <- 0
check <- function(ok, what) {
    if (!isTRUE(ok)) {
        cat("FAIL:", what, "\n")
        failures <<- failures + 1
    }
}

text_columns <- c("file", "subject", "trialcode")

read_delimited <- function(path, sep) {
    d <- read.table(path, sep = sep, header = TRUE, quote = "\"", check.names = FALSE,
                    na.strings = "", comment.char = "", encoding = "UTF-8",
                    fileEncoding = "UTF-8", colClasses = "character")
    for (name in setdiff(names(d), text_columns)) d[[name]] <- as.numeric(d[[name]])
    d
}

# A plain data frame of every format: numbers as doubles, text as character.
plain <- function(d) {
    d <- as.data.frame(d)
    for (name in names(d)) {
        attributes(d[[name]]) <- NULL
        if (name %in% text_columns) d[[name]] <- as.character(d[[name]])
    }
    d
}

same_values <- function(a, b, what) {
    check(identical(names(a), names(b)), paste(what, ": column names", paste(names(b), collapse = " ")))
    check(nrow(a) == nrow(b), paste(what, ": row count"))
    for (name in intersect(names(a), names(b))) {
        x <- a[[name]]
        y <- b[[name]]
        check(identical(is.na(x), is.na(y)), paste(what, ": missing values of", name))
        if (is.numeric(x)) {
            check(isTRUE(all.equal(x, y, tolerance = 1e-15)), paste(what, ": values of", name))
        } else {
            x[is.na(x)] <- ""
            y[is.na(y)] <- ""
            check(identical(x, y), paste(what, ": values of", name))
        }
    }
}

tables <- list()
for (level in c("story", "subject", "sentence")) {
    csv <- read_delimited(file.path(out, paste0(level, ".csv")), ",")
    tsv <- read_delimited(file.path(out, paste0(level, ".tsv")), "\t")
    xlsx <- read_excel(file.path(out, paste0(level, ".xlsx")))
    sav <- read_sav(file.path(out, paste0(level, ".sav")))
    same_values(csv, plain(tsv), paste(level, "TSV"))
    same_values(csv, plain(xlsx), paste(level, "Excel"))
    same_values(csv, plain(sav), paste(level, "SPSS"))

    # Labels hold the full column name, and the group's name for group columns.
    labels <- vapply(sav, function(v) attr(v, "label"), "")
    check(all(startsWith(labels, names(csv))), paste(level, ": SPSS labels"))
    group_columns <- grepl("^(Zugehörigkeit|Achievement_motive|Macht_Power)", names(csv))
    check(all(grepl("(group ", labels[group_columns], fixed = TRUE)),
          paste(level, ": group names in SPSS labels"))
    check(any(grepl("(group Macht/Power)", labels, fixed = TRUE)), paste(level, ": Macht/Power"))

    # The header row of the sheet is frozen.
    sheet <- unzip(file.path(out, paste0(level, ".xlsx")), "xl/worksheets/sheet1.xml",
                   exdir = file.path(out, level))
    xml <- paste(readLines(sheet, warn = FALSE, encoding = "UTF-8"), collapse = "")
    check(grepl("<pane ySplit=\"1\"[^>]*state=\"frozen\"", xml), paste(level, ": frozen header"))

    # PSPP opens the SPSS file and finds every row and variable.
    pspp <- read.csv(file.path(out, paste0(level, ".pspp.csv")), check.names = FALSE,
                     encoding = "UTF-8", colClasses = "character")
    check(identical(names(pspp), names(csv)), paste(level, ": PSPP's variable names"))
    check(nrow(pspp) == nrow(csv), paste(level, ": PSPP's rows"))
    tables[[level]] <- csv
}

story <- tables$story
subject <- tables$subject
sentence <- tables$sentence
groups <- c("Zugehörigkeit", "Achievement_motive", "Macht_Power")

# The fixture: shared trialcodes (every story is counted), a subject without
# stories, Unicode in file names and subject ids, a group without codes.
check(nrow(story) == 18, "story rows")
check(all(story$trialcode == "story"), "every story shares its trialcode")
check(identical(story$occurrence, rep(c(1, 2, 3), 6)), "occurrence")
check(!("Unused_sum" %in% names(story)), "a group without codes is left out")
check(any(story$file == "pse_müller.dat"), "Unicode file name")
without <- subject[subject$subject == "Jürgen", ]
check(nrow(without) == 1 && without$stories == 0, "the subject without stories has a row")
check(all(is.na(unlist(without[, -(1:3)]))), "the subject without stories is missing, not 0")

# Subject sums and word counts are the sums of the story rows.
with_stories <- subject[!is.na(subject$wc), ]
key <- paste(story$file, story$subject)
check(isTRUE(all.equal(as.vector(tapply(story$wc, key, sum)[paste(with_stories$file, with_stories$subject)]),
                       with_stories$wc)), "subject wc = sum of story wc")
for (g in groups) {
    sums <- tapply(story[[paste0(g, "_sum")]], key, sum)[paste(with_stories$file, with_stories$subject)]
    check(isTRUE(all.equal(as.vector(sums), with_stories[[paste0(g, "_sum")]])), paste(g, "sum"))
    y <- with_stories[[paste0(g, "_sum")]]
    x <- with_stories$wc
    check(max(abs(with_stories[[paste0(g, "_per1000")]] - y / x * 1000)) < 1e-9, paste(g, "per 1000"))
    ols <- residuals(lm(y ~ I(x / 1000)))
    robust <- residuals(rlm(y ~ I(x / 1000)))
    check(max(abs(with_stories[[paste0(g, "_resid")]] - ols)) < 1e-9, paste(g, "OLS residuals"))
    check(max(abs(with_stories[[paste0(g, "_resid_robust")]] - robust)) < 1e-6,
          paste(g, "robust residuals"))
}

# Sentence rows add up to the story rows: word counts, and a group's scored
# codes, which never outnumber its codes.
skey <- paste(sentence$file, sentence$subject, sentence$occurrence)
stkey <- paste(story$file, story$subject, story$occurrence)
counted <- story[story$sentences > 0, ]
check(isTRUE(all.equal(as.vector(table(skey)[paste(counted$file, counted$subject, counted$occurrence)]),
                       counted$sentences)), "sentence rows per story")
check(isTRUE(all.equal(as.vector(tapply(sentence$wc, skey, sum)[stkey[story$sentences > 0]]),
                       counted$wc)), "sentence wc adds up to the story's")
for (g in groups) {
    ones <- tapply(sentence[[g]], skey, sum)[stkey[story$sentences > 0]]
    check(isTRUE(all.equal(as.vector(ones), counted[[paste0(g, "_sum")]])),
          paste(g, "sentence flags add up to the story's sum"))
    check(all(story[[paste0(g, "_sum")]] <= story[[paste0(g, "_codes")]]), paste(g, "scored <= codes"))
    check(all(sentence[[g]] %in% c(0, 1)), paste(g, "0 or 1"))
}

# A byte-order mark only when asked for.
check(identical(readBin(file.path(out, "bom.csv"), "raw", 3), as.raw(c(0xef, 0xbb, 0xbf))), "BOM")
check(!identical(readBin(file.path(out, "story.csv"), "raw", 3), as.raw(c(0xef, 0xbb, 0xbf))),
      "no BOM unless asked")

if (failures > 0) {
    cat(failures, "check(s) failed\n")
    quit(status = 1)
}
cat("every format read back in R with the same values; residuals as lm() and MASS::rlm()\n")
